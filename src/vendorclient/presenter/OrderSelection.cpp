/*
 * Resolves the selected and the previous order from their ids against the live queue at each
 * request. Even a plain query such as hasNext() goes through selectedOrder(), so it can replace a
 * stale id with the front order's and emit changed(). Steps through the queue start from that
 * resolved position.
 */
#include "OrderSelection.h"

#include "OrderPresenter.h"

OrderSelection::OrderSelection(
    const QList<OrderPresenter *> &queue, const QHash<QString, OrderPresenter *> &ids, QObject *parent)
    : QObject(parent)
    , _queue(queue)
    , _ids(ids)
{
}

// `adopt` is the setter of the id being resolved, so a fallback is stored and announced like any
// other write; an empty queue gives null and leaves the id as it was.
OrderPresenter *OrderSelection::presenterOrFront(
    const QString &id, void (OrderSelection::*adopt)(const QString &))
{
    if (!id.isEmpty()) {
        if (OrderPresenter *p = _ids.value(id))
            return p;
    }
    if (_queue.isEmpty())
        return nullptr;
    OrderPresenter *front = _queue.first();
    (this->*adopt)(front->so_id());
    return front;
}

OrderPresenter *OrderSelection::selectedOrder()
{
    return presenterOrFront(_selectedId, &OrderSelection::setSelectedId);
}

void OrderSelection::setSelectedOrder(OrderPresenter *presenter)
{
    if (!presenter || presenter->so_id() == _selectedId)
        return;
    _prevSelectedId = _selectedId;
    _selectedId = presenter->so_id();
    emit changed();
    emit chosen(presenter);
}

OrderPresenter *OrderSelection::previouslySelectedOrder()
{
    return presenterOrFront(_prevSelectedId, &OrderSelection::setPreviouslySelectedId);
}

void OrderSelection::setSelectedId(const QString &id)
{
    // The previous id counts too: with A before and B selected, setting B again makes both B and
    // still emits changed().
    const bool moved = _prevSelectedId != _selectedId || _selectedId != id;
    _prevSelectedId = _selectedId;
    _selectedId = id;
    if (moved)
        emit changed();
}

void OrderSelection::setPreviouslySelectedId(const QString &id)
{
    if (_prevSelectedId == id)
        return;
    _prevSelectedId = id;
    emit changed();
}

int OrderSelection::indexOfSelected()
{
    OrderPresenter *selected = selectedOrder();
    return selected ? int(_queue.indexOf(selected)) : -1;
}

QString OrderSelection::positionLabel()
{
    if (_queue.isEmpty())
        return QStringLiteral("0/0");
    return QStringLiteral("%1/%2").arg(indexOfSelected() + 1).arg(_queue.size());
}

bool OrderSelection::hasPrevious()
{
    return indexOfSelected() > 0;
}

bool OrderSelection::hasNext()
{
    const int i = indexOfSelected();
    return i >= 0 && i < _queue.size() - 1;
}

void OrderSelection::selectPrevious(bool quiet)
{
    step(-1, quiet);
}

void OrderSelection::selectNext(bool quiet)
{
    step(+1, quiet);
}

void OrderSelection::step(int offset, bool quiet)
{
    const int i = indexOfSelected();
    const int to = i + offset;
    // With five orders and the last selected, i is 4 and +1 gives 5, out of range, so the
    // selection stays put rather than wrapping.
    if (i < 0 || to < 0 || to >= _queue.size())
        return;
    OrderPresenter *neighbour = _queue.at(to);
    if (quiet) {
        _prevSelectedId = _selectedId;
        _selectedId = neighbour->so_id();
        emit changed();
    } else {
        setSelectedOrder(neighbour);
    }
}
