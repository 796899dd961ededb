/*
 * Opens a choice once both an order that is still new and a known kind are set, in either
 * sequence, and closes it for good on an answer, a dismissal, a status change or the order's
 * destruction. Every path goes through updateOpen(), so `open` and its signal cannot disagree.
 */
#include "OrderChoicePresenter.h"

#include "Logging.h"
#include "OrderPresenter.h"

void OrderChoicePresenter::setOrder(OrderPresenter *order)
{
    if (_order || !order || _closed)
        return;
    _order = order;
    connect(order, &OrderPresenter::statusChanged, this, &OrderChoicePresenter::orderChangedStatus);
    connect(order, &QObject::destroyed, this, &OrderChoicePresenter::close);
    emit orderChanged();
    updateOpen();
}

void OrderChoicePresenter::setKind(const QString &kind)
{
    if (_kind == kind || _closed)
        return;
    _kind = kind;
    emit kindChanged();
    updateOpen();
}

void OrderChoicePresenter::updateOpen()
{
    const bool open = !_closed && _order && _order->isNewOrder()
        && (_kind == ACCEPT_WITH_TIME || _kind == REJECT_WITH_REASON);
    if (open == _open)
        return;
    _open = open;
    emit openChanged();
}

bool OrderChoicePresenter::choose(const QVariant &value)
{
    if (!_open)
        return false;
    OrderPresenter *order = _order;
    if (_kind == ACCEPT_WITH_TIME) {
        bool ok = false;
        const int minutes = value.toInt(&ok);
        if (!ok)
            return false;
        // Closed before sending: a status change set off by the request then finds the choice
        // already closed, and a second choose() made meanwhile is refused.
        close();
        order->sendOrderAccept(minutes);
    } else {
        // An invalid value returns false with the choice still open, so staff can choose again.
        if (!value.canConvert<QString>() || value.isNull())
            return false;
        close();
        order->sendOrderReject(value.toString());
    }
    return true;
}

void OrderChoicePresenter::dismiss()
{
    close();
}

void OrderChoicePresenter::orderChangedStatus()
{
    if (_order && !_order->isNewOrder() && !_closed) {
        qCInfo(lcUi).noquote() << QStringLiteral("Order %1 no longer waits for staff; its %2 choice closes")
                                      .arg(_order->so_id(), _kind);
        close();
    }
}

void OrderChoicePresenter::close()
{
    // Never reset, so later calls to setOrder() and setKind() have no effect.
    _closed = true;
    updateOpen();
}
