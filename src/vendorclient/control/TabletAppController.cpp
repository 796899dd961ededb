#include "TabletAppController.h"

#include "SoundPlayer.h"
#include "Timer.h"
#include "event/OnNewServerDataReadyEvent.h"
#include "event/OrderServiceEvent.h"
#include "event/StatusActionRequestEvent.h"
#include "model/AppModel.h"
#include "model/OrderModel.h"
#include "model/OrdersAnswerModel.h"
#include "model/ProductSummaryModel.h"
#include "model/VendorModel.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/ProductSummaryListPresenter.h"
#include "service/CorvellaPOSService.h"
#include "service/CorvellaVendorService.h"
#include "settings/VendorSettings.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TabletAppController::TabletAppController(AppModel *appModel)
    : EventDispatcher(appModel)
    , _appModel(appModel)
{
    _vendorSettings = VendorSettings::loadOrCreate();

    _orders = new OrdersListPresenter(this);
    _reports = new ProductSummaryListPresenter(this);
    _appModel->setOrdersListPresenter(_orders);
    _appModel->setProductSummaryPresenter(_reports);
    listenToOrders(_orders);

    _orderSoundTimer = Scheduler::instance()->createTimer(soundPeriod(), 0, this);
    connect(_orderSoundTimer, &Timer::timer, this, &TabletAppController::onSoundTick);
}

TabletAppController::~TabletAppController()
{
    _serviceSubscriptions.clear();
    _orderSubscriptions.clear();
}

void TabletAppController::listenToOrders(OrdersListPresenter *orders)
{
    _orderSubscriptions.add(
        orders, StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT, [this](const Event &e) {
            const auto *request = e.as<StatusActionRequestEvent>();
            if (!_vendorService)
                return;
            _vendorService->sendOrderAccepted(request->orderId, request->value);
            if (OrderModelPtr order = _orders->getOrderForOrderId(request->orderId); order && _posService)
                _posService->onAcceptOrder(order);
            noteNewOrdersState();
        });
    _orderSubscriptions.add(
        orders, StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT, [this](const Event &e) {
            const auto *request = e.as<StatusActionRequestEvent>();
            if (_vendorService)
                _vendorService->sendOrderRejected(request->orderId,
                    request->message.isNull() ? std::nullopt : std::optional<QString>(request->message));
            noteNewOrdersState();
        });
    _orderSubscriptions.add(
        orders, StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT, [this](const Event &e) {
            if (_vendorService)
                _vendorService->sendOrderReady(e.as<StatusActionRequestEvent>()->orderId);
        });
    _orderSubscriptions.add(
        orders, StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT, [this](const Event &e) {
            if (_vendorService)
                _vendorService->sendOrderTopup(e.as<StatusActionRequestEvent>()->orderId);
            noteNewOrdersState();
        });
    _orderSubscriptions.add(orders, StatusActionRequestEvent::ORDER_EXPIRED_REQUEST_EVENT,
        [this](const Event &) { noteNewOrdersState(); });
}

void TabletAppController::initService(const QString &userName, const QString &password)
{
    if (_vendorService) {
        _serviceSubscriptions.clear();
        _vendorService->stopService();
        _vendorService.reset();
    }
    _uName = userName;
    _pwd = password;
    _lastWaitTimeAnswer = QVariant();
    emit credentialsChanged();
    _vendorService = std::make_unique<CorvellaVendorService>(userName, password);
    listenToService();
    _posService = std::make_unique<CorvellaPOSService>();
    emit pendingActionCountChanged();
}

void TabletAppController::listenToService()
{
    CorvellaVendorService *service = _vendorService.get();
    auto on = [this, service](const QString &type, auto handler) {
        _serviceSubscriptions.add(
            service, type, [this, handler](const Event &e) { (this->*handler)(*e.as<OrderServiceEvent>()); });
    };
    on(OrderServiceEvent::ORDER_DATA_RETRIEVED_EVENT, &TabletAppController::onOrderData);
    on(OrderServiceEvent::WAIT_TIME_DATA_RETRIEVED_EVENT, &TabletAppController::onWaitTimeData);
    on(OrderServiceEvent::ACTION_RESPONSE_RECEIVED, &TabletAppController::onActionResponse);
    on(OrderServiceEvent::CANCELING_REQUEST_EVENT, &TabletAppController::onActionAttemptFailed);
    on(OrderServiceEvent::REPORT_DATA_RETRIEVED_EVENT, &TabletAppController::onReportData);
    on(OrderServiceEvent::CONNECTION_LOST_EVENT, &TabletAppController::onConnectionLost);
    on(OrderServiceEvent::CONNECTION_SUCCESS_EVENT, &TabletAppController::onConnectionSuccess);
    for (const QString &type :
        { OrderServiceEvent::LOGIN_UNSUCCESSFUL_EVENT, OrderServiceEvent::NO_CONNECTION_EVENT }) {
        _serviceSubscriptions.add(service, type, [this](const Event &e) { dispatchEvent(e); });
    }
    _serviceSubscriptions.add(service, OrderServiceEvent::SERVICE_ERROR_EVENT, [this](const Event &e) {
        qDebug().noquote() << "service error: " + e.as<OrderServiceEvent>()->dataText();
        dispatchEvent(e);
    });
    connect(service, &CorvellaVendorService::pendingActionCountChanged, this,
        &TabletAppController::pendingActionCountChanged);
}

void TabletAppController::startService()
{
    if (!_vendorService)
        return;
    _loggingOut = false;
    _vendorService->startService();
}

void TabletAppController::cancelRequest()
{
    if (!_vendorService)
        return;
    _loggingOut = true;
    _vendorService->cancelRequest();
    _vendorService->stopService();
}

void TabletAppController::stopService()
{
    _loggingOut = true;
    setLoggedIn(false);
    qDebug().noquote() << "Stopping service...";
    if (_vendorService) {
        _vendorService->stopService();
        _orders->clear();
    }
    if (_orderSoundTimer->running())
        _orderSoundTimer->stop();
    _newOrdersWaited = false;
    emit pendingActionCountChanged();
}

QVariant TabletAppController::lastWaitTimeAnswer() const
{
    return _lastWaitTimeAnswer;
}

int TabletAppController::pendingActionCount() const
{
    // A stopped connection's queue is dropped with it.
    return _vendorService && !_loggingOut ? _vendorService->pendingActionCount() : 0;
}

void TabletAppController::sendGlobalWaitTime(int minutes)
{
    if (_vendorService)
        _vendorService->sendGlobalWaitTime(minutes);
}

void TabletAppController::getTodaysOrderSummary()
{
    if (_vendorService)
        _vendorService->getTodaysOrderSummary();
}

void TabletAppController::getYesterdasOrderSummary()
{
    if (_vendorService)
        _vendorService->getYesterdaysOrderSummary();
}

void TabletAppController::getAccruedOrderSummary()
{
    if (_vendorService)
        _vendorService->getAccruedOrderSummary();
}

void TabletAppController::setLoggedIn(bool loggedIn)
{
    if (_loggedIn == loggedIn)
        return;
    _loggedIn = loggedIn;
    emit loggedInChanged();
}

void TabletAppController::onOrderData(const OrderServiceEvent &event)
{
    if (_loggingOut)
        return;
    // The polling manager has read the answer once, for the orders and the vendor's state.
    const std::shared_ptr<const OrdersAnswerModel> answer = event.ordersAnswer
        ? event.ordersAnswer
        : std::make_shared<const OrdersAnswerModel>(OrdersAnswerModel::read(event.data.toByteArray()));
    // Only an answer that reads as an orders list signs in; a captive portal's page does not.
    if (!answer->isRead()) {
        qDebug().noquote() << "Ignoring an orders answer that is not an orders list: " + answer->error;
        return;
    }
    if (!_loggedIn) {
        // Signed in before the news goes out: the orders screen that a listener opens on it
        // reads `loggedIn` to decide whether to show the connection warning.
        setLoggedIn(true);
        dispatchEvent(OrderServiceEvent(OrderServiceEvent::LOGIN_SUCCESS_EVENT));
        if (_loggingOut)
            return; // a listener signed out at once
    }
    _vendorService->setIsOpen(answer->vendor.is_open);
    _vendorService->setVendorId(answer->vendor.vendor_id);

    _orders->beginOrderUpdates();
    for (const OrderModelPtr &order : answer->orders)
        _orders->addOrder(order);
    _orders->endOrderUpdates();

    if (_orders->containsNewOrder()) {
        dispatchEvent(OnNewServerDataReadyEvent(OnNewServerDataReadyEvent::NEW_ORDER_READY_EVENT));
        if (!_orderSoundTimer->running())
            startSound();
    }
    stopSoundUnlessNewOrders();
    noteNewOrdersState();
}

void TabletAppController::startSound()
{
    SoundPlayer::instance()->play();
    _orderSoundTimer->setDelay(soundPeriod());
    _orderSoundTimer->reset();
    _orderSoundTimer->start();
}

void TabletAppController::onSoundTick()
{
    SoundPlayer::instance()->play();
    // A period changed on the settings screen applies from the next interval on.
    _orderSoundTimer->setDelay(soundPeriod());
}

qint64 TabletAppController::soundPeriod() const
{
    return qMax(_vendorSettings->orderSoundInterval(), MIN_ORDER_SOUND_INTERVAL);
}

void TabletAppController::stopSoundUnlessNewOrders()
{
    if (!_orders->containsNewOrder() && _orderSoundTimer->running())
        _orderSoundTimer->stop();
}

// Raises "allOrdersServiced" when the last new order has been answered or has gone.
void TabletAppController::noteNewOrdersState()
{
    const bool waiting = _orders->containsNewOrder();
    if (_newOrdersWaited && !waiting)
        dispatchEvent(OnNewServerDataReadyEvent(OnNewServerDataReadyEvent::ALL_ORDERS_SERVICED));
    _newOrdersWaited = waiting;
}

void TabletAppController::onActionResponse(const OrderServiceEvent &event)
{
    ActionResponseModel response = event.actionResponseModel;
    response.so_id = event.orderId;
    _orders->sendOrderActionResponseNotice(response);
    stopSoundUnlessNewOrders();
    emit pendingActionCountChanged();
}

void TabletAppController::onActionAttemptFailed(const OrderServiceEvent &event)
{
    qDebug().noquote() << "Handling cancel request for order " + event.orderId;
    ActionResponseModel response;
    response.so_id = event.orderId;
    response.status = ActionResponseModel::STATUS_FAILED;
    _orders->sendOrderActionResponseNotice(response);
}

void TabletAppController::onWaitTimeData(const OrderServiceEvent &event)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(event.dataText().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return;
    const QJsonValue data = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    _lastWaitTimeAnswer = data.toVariant();
    dispatchEvent(OnNewServerDataReadyEvent(OnNewServerDataReadyEvent::WAIT_TIME_RECEIVED_EVENT, data));
}

void TabletAppController::onReportData(const OrderServiceEvent &event)
{
    qDebug().noquote() << "JSON report data: " + event.dataText();
    std::optional<QList<ProductSummaryModel>> rows = ProductSummaryModel::fromJSON(event.dataText());
    _reports->setProductList(rows ? *rows : QList<ProductSummaryModel>());
    dispatchEvent(OnNewServerDataReadyEvent(OnNewServerDataReadyEvent::REPORT_DATA_READY_EVENT));
}

void TabletAppController::onConnectionLost(const OrderServiceEvent &event)
{
    setLoggedIn(false);
    dispatchEvent(event);
    _orders->sendDisconnectNotice(event);
}

void TabletAppController::onConnectionSuccess(const OrderServiceEvent &event)
{
    dispatchEvent(event);
    _orders->sendConnectSuccessNotice(event);
}
