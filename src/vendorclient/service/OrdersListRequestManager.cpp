#include "OrdersListRequestManager.h"

#include "Logging.h"
#include "Timer.h"
#include "event/OrderServiceEvent.h"
#include "model/AppModel.h"
#include "model/OrdersAnswerModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/ProductSummaryListPresenter.h"
#include "service/request/OrdersListRequest.h"

OrdersListRequestManager::OrdersListRequestManager(
    const QString &userName, const QString &password, QObject *parent)
    : EventDispatcher(parent)
    , _userName(userName)
    , _password(password)
    , _newestOrderId(&OrdersListRequestManager::newestOrderIdFromAppModel)
{
    // The request is a child of this manager and lives as long as it does, so the listener's
    // captured pointer stays valid for every outcome it handles.
    menuRequest = new OrdersListRequest(userName, password, this);
    menuRequest->addEventListener(RequestCompleteEvent::REQUEST_COMPLETE,
        [this](const Event &e) { onRequestComplete(*e.as<RequestCompleteEvent>()); });
    // The open interval matches the initial value of _isOpen; setIsOpen acts on changes alone, so
    // the two have to agree from the start.
    timer = Scheduler::instance()->createTimer(ORDER_CHECK_INTERVAL_OPEN, 0, this);
    connect(timer, &Timer::timer, this, &OrdersListRequestManager::onTimer);
}

OrdersListRequestManager::~OrdersListRequestManager() = default;

// The default source of the polling position. Without a presenter or without orders it gives an
// empty text, and the request path then carries no order segment.
QString OrdersListRequestManager::newestOrderIdFromAppModel()
{
    OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter();
    if (!orders || orders->getNumberOfOrderItems() < 1)
        return QString();
    return QString::number(orders->getNewestOrderId());
}

const KeptOrders *OrdersListRequestManager::keptOrdersOfAppModel()
{
    // The queue the controller merges the answer into, read against as the answer is read.
    return AppModel::getInstance()->ordersListPresenter();
}

void OrdersListRequestManager::startService()
{
    // Clears a wait left over from an earlier run; otherwise onTimer would go on skipping ticks
    // for an answer that may no longer matter.
    _orderRequestComplete = true;
    qCDebug(lcService).noquote() << QStringLiteral("Starting OrdersListRequestManager service...");
    // The first poll goes out at once instead of waiting for a tick, so a restart after a change
    // of interval also refreshes the data immediately.
    getOrders();
    getGlobalWaitTime();
    timer->start();
    qCDebug(lcService).noquote() << QStringLiteral("OrdersListRequestManager service started.");
}

void OrdersListRequestManager::stopService()
{
    qCDebug(lcService).noquote() << QStringLiteral("Stopping OrdersListRequestManager service...");
    timer->stop();
    qCDebug(lcService).noquote() << QStringLiteral("OrdersListRequestManager service stopped.");
}

// A change of state restarts the service with the other interval: closing sets 60000 ms, logged as
// 60 seconds, and polls once straight away. Repeating the current state does nothing. Since the
// restart goes through startService, a change also begins polling when the service was stopped.
void OrdersListRequestManager::setIsOpen(bool open)
{
    if (open != _isOpen) {
        const int period = open ? ORDER_CHECK_INTERVAL_OPEN : ORDER_CHECK_INTERVAL_CLOSED;
        qCInfo(lcService).noquote() << (open ? QStringLiteral(
                                            "store is now open, changing order check interval to ")
                                             : QStringLiteral(
                                                 "store is now closed, changing order check interval to "))
                + QString::number(period / 1000) + QStringLiteral(" seconds...");
        _isOpen = open;
        stopService();
        timer->setDelay(period);
        startService();
        qCDebug(lcService).noquote() << (open ? QStringLiteral("timer reset")
                                              : QStringLiteral("timer reset."));
    }
    _isOpen = open;
}

void OrdersListRequestManager::onTimer()
{
    // Nothing while the last orders request is still out.
    if (!_orderRequestComplete)
        return;
    getOrders();
    getGlobalWaitTime();
}

void OrdersListRequestManager::getOrders()
{
    // A second call is remembered, not sent. However many calls arrive meanwhile, they leave one
    // flag, and onRequestComplete answers it with a single new poll.
    if (processingRequest) {
        isPendingNewRequest = true;
        return;
    }
    // The flags have to be set before the send: a transfer that cannot start reports its failure
    // from inside sendMenuRequest. Set afterwards, they would overwrite what onRequestComplete had
    // just cleared, and the timer would wait for an outcome already handled.
    isPendingNewRequest = false;
    processingRequest = true;
    const QString newestId = _newestOrderId ? _newestOrderId() : QString();
    _orderRequestComplete = false;
    menuRequest->sendMenuRequest(newestId);
}

void OrdersListRequestManager::getGlobalWaitTime()
{
    menuRequest->getGlobalWaitTimeRequest();
}

void OrdersListRequestManager::sendGlobalWaitTime(qint32 minutes)
{
    menuRequest->sendGlobalWaitTimeRequest(minutes);
}

void OrdersListRequestManager::cancelRequest()
{
    if (processingRequest)
        menuRequest->cancelRequest();
}

// For example, a path of "/vendors/wait-time" gives WaitTimeRead with GET and WaitTimeChange with
// POST, while "/orders/menu/42?utcts=..." falls through to Orders.
OrdersListRequestManager::Answers OrdersListRequestManager::answersTo(const RequestCompleteEvent &event)
{
    // By the request answered, never by the tag: an empty queue and a wait-time change
    // both carry the empty tag.
    if (event.methodName.startsWith(OrdersListRequest::WAIT_TIME_PATH))
        return event.requestMethod == QLatin1String("GET") ? Answers::WaitTimeRead : Answers::WaitTimeChange;
    return Answers::Orders;
}

void OrdersListRequestManager::emitEvent(const QString &type, const QByteArray &data)
{
    // Null and empty data differ here: null selects the event without a body, while an empty but
    // non-null array is still passed on as data.
    dispatchEvent(data.isNull() ? OrderServiceEvent(type) : OrderServiceEvent(type, data));
}

void OrdersListRequestManager::onRequestComplete(const RequestCompleteEvent &event)
{
    processingRequest = false;
    qCDebug(lcService).noquote() << QStringLiteral("Orders List request returned status ")
            + QString::number(event.status);
    const Answers kind = answersTo(event);
    if (event.isSuccess()) {
        // The orders answer is read here, once; the controller gets the records with it.
        std::shared_ptr<const OrdersAnswerModel> answer;
        if (kind == Answers::Orders)
            answer = std::make_shared<const OrdersAnswerModel>(
                OrdersAnswerModel::read(event.responseData, _orderTexts, keptOrdersOfAppModel()));
        if (answer && answer->outcome == OrdersAnswerModel::Outcome::NotAnObject) {
            // A captive portal's page or similar: not the service's answer, so it neither
            // signs anyone in nor tells anything about the connection. Polling goes on.
            qCWarning(lcService).noquote()
                << QStringLiteral("Orders answer is not a JSON object, ignoring it");
            _orderRequestComplete = true;
        } else {
            handleSuccess(event, kind, answer);
        }
    } else if (event.statusDescription == RequestCompleteEvent::RESPONSE_LOGIN_ERROR) {
        qCWarning(lcService).noquote()
            << QStringLiteral("The service refused the sign-in (HTTP %1)").arg(event.httpStatus);
        emitEvent(OrderServiceEvent::LOGIN_UNSUCCESSFUL_EVENT);
        // Polling goes on: a password changed at the service must not end it silently.
        _orderRequestComplete = true;
    } else {
        handleFailure(event);
    }

    // A stopped service polls no more: an outcome that arrives after stopService (a
    // sign-out, a cancelled sign-in) must not send the waiting request on its behalf.
    if (isPendingNewRequest && !event.isCancelled() && timer->running()) {
        qCDebug(lcService).noquote() << QStringLiteral(
            "Request to get orders is pending, so making a getOrders request now");
        getOrders();
        getGlobalWaitTime();
    }
}

void OrdersListRequestManager::handleSuccess(
    const RequestCompleteEvent &event, Answers kind, const std::shared_ptr<const OrdersAnswerModel> &answer)
{
    // Success of any kind restores the connection, and listeners hear of that before they receive
    // the data that proved it.
    if (!isConnected_) {
        isConnected_ = true;
        emitEvent(OrderServiceEvent::CONNECTION_SUCCESS_EVENT);
    }
    switch (kind) {
    case Answers::WaitTimeRead:
        emitEvent(OrderServiceEvent::WAIT_TIME_DATA_RETRIEVED_EVENT, event.responseData);
        break;
    case Answers::Orders: {
        OrderServiceEvent orders(OrderServiceEvent::ORDER_DATA_RETRIEVED_EVENT, event.responseData);
        orders.ordersAnswer = answer;
        dispatchEvent(orders);
        // Set after the dispatch, so a tick arriving while listeners still handle these orders
        // starts no further poll. A successful wait-time answer leaves the flag alone.
        _orderRequestComplete = true;
        break;
    }
    case Answers::WaitTimeChange:
        // It shows the connection works; its body is neither an orders list nor a read.
        break;
    }
    _disconnectCount = 0;
}

void OrdersListRequestManager::handleFailure(const RequestCompleteEvent &event)
{
    // A certificate failure counts like a broken connection: the service is out of reach.
    const QString &d = event.statusDescription;
    const bool counted = event.status == RequestCompleteEvent::RESPONSE_STATUS_CODE_FAILURE
        && (d == RequestCompleteEvent::RESPONSE_IO_ERROR || d == RequestCompleteEvent::RESPONSE_FAIL
            || d == RequestCompleteEvent::RESPONSE_TIMEOUT
            || d == RequestCompleteEvent::RESPONSE_SERVICE_ERROR);
    if (counted) {
        // The test precedes the increment. From 0, four counted failures raise the count to 4, and
        // the fifth finds 4 > 3 and reports the loss. Orders and wait-time requests share the
        // count, and a handled success resets it. While disconnected, each counted failure reports
        // NO_CONNECTION_EVENT instead.
        if (isConnected_ && _disconnectCount > MAX_DISCONNECT_COUNT) {
            _disconnectCount = 0;
            isConnected_ = false;
            emitEvent(OrderServiceEvent::CONNECTION_LOST_EVENT);
        } else if (isConnected_) {
            ++_disconnectCount;
        } else {
            emitEvent(OrderServiceEvent::NO_CONNECTION_EVENT);
        }
    }
    // Also reached by cancelled requests, which are not counted, so that the next tick can poll
    // again.
    _orderRequestComplete = true;
}
