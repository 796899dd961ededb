#include "OrderActionRequestManager.h"

#include "Logging.h"
#include "Timer.h"
#include "enum/OrderStatusEnum.h"
#include "event/OrderServiceEvent.h"
#include "event/RequestCompleteEvent.h"
#include "model/ActionResponseModel.h"
#include "service/request/OrderActionRequest.h"

OrderActionRequestManager::OrderActionRequestManager(
    const QString &userName, const QString &password, QObject *parent)
    : EventDispatcher(parent)
    , _userName(userName)
    , _password(password)
{
    // The pool size is the limit on simultaneous transfers: an object is either here or in
    // processingQueue, and onRequestComplete adds a new one for each it retires.
    for (int i = 0; i < REQUEST_QUEUE_MAX_SIZE; ++i)
        requestQueue.append(makeRequestObject());
    standbyQueueTimer = Scheduler::instance()->createTimer(REQUEST_QUEUE_CHECK_INTERVAL, 0, this);
    connect(standbyQueueTimer, &Timer::timer, this, &OrderActionRequestManager::onTick);
}

OrderActionRequestManager::~OrderActionRequestManager() = default;

OrderActionRequest *OrderActionRequestManager::makeRequestObject()
{
    auto *request = new OrderActionRequest(_userName, _password, this);
    // The closure carries the request pointer because that pointer is the key under which
    // onRequestComplete finds the record. The handle is kept so the listener can be removed when
    // the object is retired.
    listenerHandles[request] = request->addEventListener(RequestCompleteEvent::REQUEST_COMPLETE,
        [this, request](const Event &e) { onRequestComplete(request, *e.as<RequestCompleteEvent>()); });
    return request;
}

bool OrderActionRequestManager::running() const
{
    return standbyQueueTimer->running();
}

void OrderActionRequestManager::startQueueManager()
{
    qCDebug(lcService).noquote() << QStringLiteral("OrderAction standby queue started");
    standbyQueueTimer->start();
}

void OrderActionRequestManager::stopQueueManager()
{
    // Only the taking up of new records stops. A request already in flight still reports to
    // onRequestComplete, and may return its record to the standby queue.
    standbyQueueTimer->stop();
    qCDebug(lcService).noquote() << QStringLiteral("OrderAction standby queue stopped");
}

OrderRequestModel OrderActionRequestManager::makeRecord(const QString &action, const QString &orderId) const
{
    OrderRequestModel record;
    record.userName = _userName;
    record.password = _password;
    record.orderId = orderId;
    record.action = action;
    record.methodName = OrderActionRequest::actionPath(action, orderId);
    record.requestMethod = QStringLiteral("PUT");
    return record;
}

qint64 OrderActionRequestManager::enqueue(const OrderRequestModel &record)
{
    OrderRequestModel admitted = record;
    if (_admissionHook)
        _admissionHook(admitted);
    standbyQueue.append(admitted);
    notePendingCount();
    return admitted.journalId;
}

void OrderActionRequestManager::restoreRecords(const QList<OrderRequestModel> &records)
{
    QList<OrderRequestModel> restored = records;
    // Sent before the restart, perhaps.
    for (OrderRequestModel &record : restored)
        record.mayHaveBeenCarriedOut = true;
    standbyQueue = restored + standbyQueue;
    notePendingCount();
}

qint64 OrderActionRequestManager::sendOrderAccepted(const QString &orderId, qint32 minutes)
{
    OrderRequestModel record = makeRecord(OrderActionRequest::ACCEPT, orderId);
    record.orderEstimatedWaitTimeMinutes = minutes;
    qCInfo(lcService).noquote() << QStringLiteral("adding request to queue for ") + record.methodName;
    return enqueue(record);
}

void OrderActionRequestManager::sendOrderRejected(
    const QString &orderId, const std::optional<QString> &reason)
{
    OrderRequestModel record = makeRecord(OrderActionRequest::REJECT, orderId);
    record.rejectReason = reason;
    enqueue(record);
}

void OrderActionRequestManager::sendOrderReady(const QString &orderId)
{
    enqueue(makeRecord(OrderActionRequest::READY, orderId));
}

void OrderActionRequestManager::sendTopupOrder(const QString &orderId)
{
    enqueue(makeRecord(OrderActionRequest::TOPUP, orderId));
}

bool OrderActionRequestManager::inFlightFor(const QString &orderId) const
{
    for (const auto &[request, record] : processingQueue) {
        if (record.orderId == orderId)
            return true;
    }
    return false;
}

std::optional<OrderRequestModel> OrderActionRequestManager::actionFor(const QString &orderId) const
{
    for (const auto &[request, record] : processingQueue) {
        if (record.orderId == orderId)
            return record;
    }
    for (const OrderRequestModel &record : standbyQueue) {
        if (record.orderId == orderId)
            return record;
    }
    return std::nullopt;
}

void OrderActionRequestManager::noteDocket(const QString &orderId, const QString &docket)
{
    for (auto it = standbyQueue.rbegin(); it != standbyQueue.rend(); ++it) {
        if (it->orderId == orderId && it->action == OrderActionRequest::ACCEPT) {
            it->docket = docket;
            return;
        }
    }
    for (auto &[request, record] : processingQueue) {
        if (record.orderId == orderId && record.action == OrderActionRequest::ACCEPT)
            record.docket = docket;
    }
}

void OrderActionRequestManager::requeue(const OrderRequestModel &record)
{
    // At the end, so that the other orders' actions get their turns, with the order's later
    // actions moved behind it.
    QList<OrderRequestModel> order { record };
    order.first().mayHaveBeenCarriedOut = true;
    standbyQueue.removeIf([&order, &record](const OrderRequestModel &waiting) {
        if (waiting.orderId != record.orderId)
            return false;
        order.append(waiting);
        return true;
    });
    standbyQueue.append(order);
}

void OrderActionRequestManager::onTick()
{
    if (standbyQueue.isEmpty() || requestQueue.isEmpty())
        return;
    // The first action whose order has none in flight; an earlier action of the same order
    // stands before it in the queue, so the order's actions leave in the order taken.
    qsizetype next = 0;
    while (next < standbyQueue.size() && inFlightFor(standbyQueue.at(next).orderId))
        ++next;
    if (next == standbyQueue.size())
        return;
    const OrderRequestModel record = standbyQueue.takeAt(next);
    if (!OrderActionRequest::isAddressable(record.orderId)) {
        dropUnanswerable(record);
        return;
    }
    OrderActionRequest *request = requestQueue.takeFirst();
    qCDebug(lcService).noquote() << QStringLiteral("processing request ") + record.methodName
            + QStringLiteral(", requestQueue size is now ") + QString::number(requestQueue.size());
    // In flight before it is sent: a transfer that cannot start reports at once.
    processingQueue[request] = record;
    request->sendRequest(record);
}

void OrderActionRequestManager::dropUnanswerable(const OrderRequestModel &record)
{
    // An identifier that cannot be one path segment would reach another endpoint; the
    // action can never be delivered, so it ends like one the service refused.
    qCWarning(lcService).noquote() << record.methodName
            + QStringLiteral(" cannot be addressed, so throwing away request");
    notePendingCount();
    dispatchDropped(record, std::nullopt);
    emit recordFinished(record);
}

void OrderActionRequestManager::dispatchDropped(
    const OrderRequestModel &record, const std::optional<bool> &carriedOut)
{
    qCDebug(lcService).noquote() << QStringLiteral("Sending ActionDroppedEvent for ") + record.orderId;
    OrderServiceEvent dropped(OrderServiceEvent::ACTION_DROPPED_EVENT, QString(""), record.orderId);
    dropped.action = record.action;
    dropped.carriedOut = carriedOut;
    dispatchEvent(dropped);
}

void OrderActionRequestManager::dispatchAttemptFailed(const OrderRequestModel &record)
{
    qCDebug(lcService).noquote() << QStringLiteral("Sending CancelingRequestEvent for ") + record.orderId;
    OrderServiceEvent failed(OrderServiceEvent::CANCELING_REQUEST_EVENT, QString(""), record.orderId);
    failed.action = record.action;
    dispatchEvent(failed);
}

void OrderActionRequestManager::onRequestComplete(
    OrderActionRequest *request, const RequestCompleteEvent &event)
{
    auto it = processingQueue.find(request);
    if (it == processingQueue.end())
        return;
    const OrderRequestModel record = it->second;
    const QString path = record.methodName;

    // The queue is brought up to date before anyone hears of the outcome, so that a listener
    // asking what still waits for the order sees it as it now stands.
    if (auto handle = listenerHandles.find(request); handle != listenerHandles.end()) {
        request->removeEventListener(handle->second);
        listenerHandles.erase(handle);
    }
    processingQueue.erase(request);
    requestQueue.append(makeRequestObject());
    // The reporting object is still finishing its outcome: it is discarded once the outcome
    // is told, at the next turn of the event loop.
    const auto finish = qScopeGuard([this, request, path, alive = QPointer<OrderActionRequestManager>(this)] {
        if (!alive)
            return;
        qCDebug(lcService).noquote() << QStringLiteral("Finished processing request ") + path
                + QStringLiteral(", re-adding OrderActionRequest to queue");
        request->deleteLater();
        qCDebug(lcService).noquote() << QStringLiteral("RequestQueue size is now ")
                + QString::number(requestQueue.size());
    });

    // A 200 whose body is no JSON object (a captive portal's page, a proxy's notice) is
    // not the service's answer: delivering it as one would lose the action for good.
    // The answer is read once, by the event that carries it.
    OrderServiceEvent answer(OrderServiceEvent::ACTION_RESPONSE_RECEIVED, event.responseData, event.orderId);
    answer.action = record.action;
    const bool answered = event.isSuccess() && answer.carriesActionAnswer();
    if (answered) {
        notePendingCount();
        qCInfo(lcService).noquote() << QStringLiteral("Request ") + path
                + QStringLiteral(" completed successfuly.");
        dispatchEvent(answer);
        qCDebug(lcService).noquote() << QStringLiteral("Dispatching OrderServiceEvent for order ")
                + event.orderId;
        emit recordFinished(record);
        return;
    }
    if (!event.isSuccess() && event.httpStatus == 400) {
        notePendingCount();
        qCWarning(lcService).noquote()
            << path + QStringLiteral(" returned a bad request, so throwing away request");
        onRefused(record, answer);
        emit recordFinished(record);
        return;
    }
    qCInfo(lcService).noquote() << QStringLiteral("Request attempt not successful, re-adding ") + path
            + QStringLiteral(" to standby queue");
    requeue(record);
    notePendingCount();
    if (event.isSuccess()) {
        qCWarning(lcService).noquote() << path + QStringLiteral(" was not answered by the service");
        dispatchAttemptFailed(record);
    } else if (event.statusDescription == RequestCompleteEvent::RESPONSE_IO_ERROR) {
        dispatchAttemptFailed(record);
    } else if (event.statusDescription == RequestCompleteEvent::RESPONSE_SERVICE_ERROR) {
        qCDebug(lcService).noquote() << QStringLiteral("Sending ServiceErrorEvent for ") + event.orderId;
        dispatchEvent(OrderServiceEvent(OrderServiceEvent::SERVICE_ERROR_EVENT, event.securityErrorText));
    }
}

std::optional<QString> OrderActionRequestManager::standingStatus(
    const OrderRequestModel &record, const OrderServiceEvent &answer)
{
    // The status counts only if the answer names this very order and a known status. A pending
    // order is left out as well, since it shows no earlier attempt to have taken effect.
    const ActionResponseModel &response = answer.actionResponseModel;
    if (!answer.carriesActionAnswer() || response.so_id != record.orderId
        || !OrderStatusEnum::isKnown(response.so_status) || OrderStatusEnum::isPending(response.so_status))
        return std::nullopt;
    return response.so_status;
}

void OrderActionRequestManager::onRefused(const OrderRequestModel &record, const OrderServiceEvent &answer)
{
    // When the answer to an earlier attempt was lost, the service refuses the retry, and its
    // answer tells the order's status. Polls ask only for newer orders, so without this the
    // order would show its earlier state for good.
    if (const std::optional<QString> status = standingStatus(record, answer)) {
        dispatchEvent(
            OrderServiceEvent(OrderServiceEvent::ORDER_STATUS_REPORTED_EVENT, answer.data, record.orderId));
        if (record.mayHaveBeenCarriedOut && OrderActionRequest::isCarriedOutIn(record.action, *status)) {
            qCInfo(lcService).noquote() << record.methodName
                    + QStringLiteral(" had been carried out already: order ") + record.orderId
                    + QStringLiteral(" is ") + *status;
            dispatchDropped(record, true);
            return;
        }
        qCWarning(lcService).noquote() << record.methodName + QStringLiteral(" was refused: order ")
                + record.orderId + QStringLiteral(" is ") + *status;
        OrderServiceEvent refused(OrderServiceEvent::ACTION_REFUSED_EVENT, answer.data, record.orderId);
        refused.action = record.action;
        refused.docket = record.docket;
        dispatchEvent(refused);
        dispatchDropped(record, false);
        return;
    }
    // Not retried: the order's final answer, so staff can act on it again.
    dispatchDropped(record, std::nullopt);
}

void OrderActionRequestManager::notePendingCount()
{
    // Announced only when it differs from the last number sent. A failed attempt moves its record
    // from in flight back to waiting, which leaves the total as it was and emits nothing.
    const int count = pendingActionCount();
    if (count == _lastPendingCount)
        return;
    _lastPendingCount = count;
    emit pendingActionCountChanged(count);
}
