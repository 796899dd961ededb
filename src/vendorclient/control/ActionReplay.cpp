#include "ActionReplay.h"

#include "Logging.h"
#include "model/OrderModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "service/ActionJournal.h"
#include "service/CorvellaVendorService.h"
#include "service/request/OrderActionRequest.h"

ActionReplay::ActionReplay(OrdersListPresenter *orders)
    : _orders(orders)
{
}

void ActionReplay::reset()
{
    _docketsOwed.clear();
}

// Actions taken before the client last stopped go out first, in the order staff took them,
// and their orders look as if staff had just tapped: out of the new orders, processing.
bool ActionReplay::replay(CorvellaVendorService *service, const DocketDelivery &deliverDocket)
{
    const QList<JournalEntry> restored = service->takeRestoredActions();
    if (!restored.isEmpty()) {
        service->queueRestoredActions(restored);
        for (const JournalEntry &entry : restored) {
            qCInfo(lcOrders).noquote() << "Sending again the" << entry.action << "of order" << entry.orderId
                                       << "taken at" << entry.takenAt.toString(Qt::ISODate);
            if (entry.action == OrderActionRequest::ACCEPT && !entry.docketWritten)
                _docketsOwed.insert(entry.orderId, entry.id);
            // The order's first action holds it; a later one waits its turn behind it.
            if (OrderPresenter *presenter = _orders->getPresenterForOrderId(entry.orderId);
                presenter && !presenter->isProcessingAction())
                retake(service, presenter, entry.action, entry.minutes, entry.reason);
        }
    }
    writeOwedDockets(service, deliverDocket);
    return !restored.isEmpty();
}

// The order shows the action only while it still waits for one: an order the service has
// moved on already (its answer came, but the removal from the journal was lost) stays as
// the service reports it, and the resent action is refused harmlessly.
void ActionReplay::retake(CorvellaVendorService *service, OrderPresenter *presenter, const QString &action,
    const std::optional<qint32> &minutes, const std::optional<QString> &reason)
{
    if (!presenter->takes(action))
        return;
    _replaying = true;
    if (action == OrderActionRequest::ACCEPT) {
        presenter->sendOrderAccept(minutes.value_or(OrderRequestModel::NO_WAIT_TIME));
        // Its promised time counts from the moment staff took it, not from the replay.
        if (const std::optional<AcceptTime> taken = service->acceptTimeOf(presenter->so_id()))
            presenter->setAcceptTime(*taken);
    } else if (action == OrderActionRequest::REJECT)
        presenter->sendOrderReject(reason.value_or(QString()));
    else if (action == OrderActionRequest::READY)
        presenter->sendOrderReady();
    else if (action == OrderActionRequest::TOPUP)
        presenter->sendTopupAccept();
    _replaying = false;
}

void ActionReplay::holdNextAction(CorvellaVendorService *service, const QString &orderId)
{
    OrderPresenter *presenter = _orders->getPresenterForOrderId(orderId);
    if (!presenter || presenter->isProcessingAction() || !service)
        return;
    if (const std::optional<OrderRequestModel> next = service->actionFor(orderId)) {
        retake(service, presenter, next->action,
            next->hasOrderEstimatedWaitTime() ? std::optional<qint32>(next->orderEstimatedWaitTimeMinutes)
                                              : std::nullopt,
            next->rejectReason);
    }
}

// A restored accept gets the docket it missed once its order is known.
void ActionReplay::writeOwedDockets(CorvellaVendorService *service, const DocketDelivery &deliverDocket)
{
    for (auto it = _docketsOwed.begin(); it != _docketsOwed.end();) {
        const OrderModelPtr order = _orders->getOrderForOrderId(it.key());
        if (!order || !deliverDocket) {
            ++it;
            continue;
        }
        const std::optional<QString> docket = deliverDocket(order);
        service->noteDocketWritten(it.key(), it.value(), docket.value_or(QString()));
        it = _docketsOwed.erase(it);
    }
}
