/*
 * Drives one signed-in session between the service connection and the screens. Service events
 * arrive through subscriptions made in listenToService: orders answers fill the order list, and
 * the first readable one signs in. Staff taps come back from that list as request events, which
 * listenToOrders turns into service calls and, for an accept, a docket. Events dispatched on the
 * controller itself end in eventDelivered, which maps them to the connection state and typed
 * signals. A session runs initService, startService, then stopService or cancelRequest, and
 * _loggingOut makes order answers that arrive after the stop be ignored.
 */
#include "TabletAppController.h"

#include "ActionReplay.h"
#include "Clock.h"
#include "Logging.h"
#include "NewOrderAlert.h"
#include "PrinterPort.h"
#include "RuntimeConfig.h"
#include "ScreenKeeper.h"
#include "ServiceStatusNotices.h"
#include "enum/OrderStatusEnum.h"
#include "event/OnNewServerDataReadyEvent.h"
#include "event/OrderServiceEvent.h"
#include "event/StatusActionRequestEvent.h"
#include "model/AppModel.h"
#include "model/OrderModel.h"
#include "model/OrdersAnswerModel.h"
#include "model/ProductSummaryModel.h"
#include "model/VendorModel.h"
#include "presenter/DocketFailureNotice.h"
#include "presenter/DoneTodayPresenter.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/ProductSummaryListPresenter.h"
#include "presenter/StatusAreaPresenter.h"
#include "service/ActionJournal.h"
#include "service/CorvellaPOSService.h"
#include "service/CorvellaVendorService.h"
#include "service/DoneOrderStore.h"
#include "service/EscPosEncoder.h"
#include "service/PrintQueue.h"
#include "service/request/OrderActionRequest.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// "Order 137 was not accepted: it had timed out", for an action the service refused because
// of where the order stands.
QString refusalText(const QString &action, const QString &soId, const QString &status)
{
    // Translated on each call: the language is the one in use when the notice shows.
    const QHash<QString, QString> notDone {
        { OrderActionRequest::ACCEPT, TabletAppController::tr("accepted") },
        { OrderActionRequest::REJECT, TabletAppController::tr("rejected") },
        { OrderActionRequest::READY, TabletAppController::tr("marked ready") },
        { OrderActionRequest::TOPUP, TabletAppController::tr("confirmed as paid") },
    };
    // A status without an entry here falls back to its raw text, as "it is X", and an action
    // missing from the table above reads as "updated", so the sentence stays complete for values
    // neither table knows.
    const QHash<QString, QString> because {
        { OrderStatusEnum::ORDER_REJECTED_TIMEOUT, TabletAppController::tr("it had timed out") },
        { OrderStatusEnum::ORDER_REJECTED_VENDOR, TabletAppController::tr("it had been rejected") },
        { OrderStatusEnum::ORDER_ACCEPTED, TabletAppController::tr("it had been accepted") },
        { OrderStatusEnum::ORDER_READY, TabletAppController::tr("it had been marked ready") },
        { OrderStatusEnum::ORDER_PAYMENT_RECEIVED, TabletAppController::tr("its payment had been received") },
    };
    // The three texts go into a single arg() call, which fills all places in one pass: a percent
    // sign inside an inserted text is not taken for another place marker.
    return TabletAppController::tr("Order %1 was not %2: %3")
        .arg(OrderPresenter::displayNumber(soId), notDone.value(action, TabletAppController::tr("updated")),
            because.value(status, TabletAppController::tr("it is %1").arg(status)));
}

} // namespace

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
    // The controller owns the store, and the presenter gets a plain pointer to it. The store is
    // opened before the presenter is built on it.
    _doneStore = std::make_unique<DoneOrderStore>(ActionJournal::instance());
    _doneStore->open();
    _doneToday = new DoneTodayPresenter(_doneStore.get(), this);
    // The signal tells of later changes alone, so the value loaded at start has to be handed over
    // once by hand.
    _orders->setDoneGraceMinutes(_vendorSettings->doneGraceMinutes());
    connect(_vendorSettings, &VendorSettings::doneGraceMinutesChanged, this,
        [this] { _orders->setDoneGraceMinutes(_vendorSettings->doneGraceMinutes()); });
    // Connected after _doneToday exists, because onOrderDone adds to it without a null check.
    connect(_orders, &OrdersListPresenter::orderDone, this,
        [this](OrderPresenter *presenter, const OrdersListPresenter::OrderProgress &progress) {
            onOrderDone(presenter, progress.answeredAt, progress.readyAt, progress.finishedAt);
        });

    _alert = new NewOrderAlert(_appModel->statusArea(), _vendorSettings, this);
    _replay = std::make_unique<ActionReplay>(_orders);

    _docketFailureNotice = new DocketFailureNotice(_appModel->statusArea(), this);
    connect(_vendorSettings, &VendorSettings::storageFailingChanged, this,
        &TabletAppController::showSettingsStorage);
    // Called once directly because the signal reports changes: a storage failure already present
    // when the settings were loaded would otherwise show no notice.
    showSettingsStorage();
    _statusNotices = new ServiceStatusNotices(_appModel->statusArea(), this);
    _screenKeeper = new ScreenKeeper(_appModel->statusArea(), _vendorSettings, this);
    watchJournal();
    // The printQueue property is CONSTANT, so the queue has to exist when the constructor ends and
    // is kept across sign-ins; initService and stopService leave it alone.
    _printQueue = new PrintQueue(
        new ThreadedPrinterPort(this), ActionJournal::instance(), _appModel->statusArea(), this);
    _printQueue->restore();
}

// Staff must know when a crash would lose what they tapped.
void TabletAppController::watchJournal()
{
    ActionJournal *journal = ActionJournal::instance();
    if (!journal)
        return;
    // Captures just the controller, by value, so the same lambda can be called here and also stay
    // connected after this method has returned.
    auto showNotice = [this] {
        _appModel->statusArea()->show(JOURNAL_NOTICE_KEY,
            tr("Actions are not protected against a restart: the action journal cannot be written."),
            StatusAreaPresenter::Level::Warning);
    };
    // The client opens its journal after the first frame: one not yet open has not failed.
    if (!journal->isProtected() && !journal->failure().isEmpty())
        showNotice();
    connect(journal, &ActionJournal::protectionLost, this, showNotice);
}

TabletAppController::~TabletAppController()
{
    // The handlers capture this controller, so they are taken off before any member is destroyed:
    // an event raised during teardown must not run a handler on a half-destroyed object.
    _serviceSubscriptions.clear();
    _orderSubscriptions.clear();
}

void TabletAppController::listenToOrders(OrdersListPresenter *orders)
{
    // These handlers are added once, in the constructor, and look up _vendorService at each event,
    // so they go on working when initService replaces the service. While a replay runs they send
    // nothing, since a request raised then does not come from a new tap.
    _orderSubscriptions.add(
        orders, StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT, [this](const Event &e) {
            const auto *request = e.as<StatusActionRequestEvent>();
            // Returning here also skips noteNewOrdersState. For a replay that is made up by
            // onOrderData, which calls it once the replay is over.
            if (!_vendorService || _replay->replaying())
                return;
            // The entry is the journal's number for this accept, and 0 means it was not recorded.
            // A 0 holds the docket back only when the service uses a journal; without one there is
            // no record to wait for and the docket is written at once.
            const qint64 entry = _vendorService->sendOrderAccepted(request->orderId, request->value);
            if (OrderModelPtr order = _orders->getOrderForOrderId(request->orderId); order && _posService) {
                // Paper for an accept that a crash could lose would have the kitchen cook an
                // order the service still shows pending: the docket waits for the answer.
                if (entry == 0 && _vendorService->usesJournal()) {
                    // settleUnrecordedDocket takes the order out again when the accept's final
                    // answer comes, from onActionResponse or onActionDropped.
                    _docketsAwaitingConfirmation.insert(request->orderId);
                } else {
                    const std::optional<QString> docket = deliverDocket(order);
                    // Reported even when no docket came back, with a null name, so the service is
                    // told of the delivery in either case.
                    _vendorService->noteDocketWritten(request->orderId, entry, docket.value_or(QString()));
                }
            }
            noteNewOrdersState();
        });
    _orderSubscriptions.add(
        orders, StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT, [this](const Event &e) {
            const auto *request = e.as<StatusActionRequestEvent>();
            // A null message means that no reason was given and becomes nullopt. An empty but
            // non-null message still counts as a reason and is passed on as it is.
            if (_vendorService && !_replay->replaying())
                _vendorService->sendOrderRejected(request->orderId,
                    request->message.isNull() ? std::nullopt : std::optional<QString>(request->message));
            noteNewOrdersState();
        });
    _orderSubscriptions.add(
        orders, StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT, [this](const Event &e) {
            if (_vendorService && !_replay->replaying())
                _vendorService->sendOrderReady(e.as<StatusActionRequestEvent>()->orderId);
        });
    _orderSubscriptions.add(
        orders, StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT, [this](const Event &e) {
            if (_vendorService && !_replay->replaying())
                _vendorService->sendOrderTopup(e.as<StatusActionRequestEvent>()->orderId);
            noteNewOrdersState();
        });
    // An expiry sends nothing to the service. It can take away the last new order, though, so the
    // waiting state has to be worked out again.
    _orderSubscriptions.add(orders, StatusActionRequestEvent::ORDER_EXPIRED_REQUEST_EVENT,
        [this](const Event &) { noteNewOrdersState(); });
}

void TabletAppController::onOrderDone(
    OrderPresenter *presenter, qint64 answeredAt, qint64 readyAt, qint64 finishedAt)
{
    // The queue measures on the monotonic clock; the done pile keeps the times staff read.
    const qint64 nowMs = Clock::now();
    // Both clocks are read once, next to each other, so every time in the record is shifted by the
    // same offset and the gaps between them stay exact.
    const QDateTime nowUtc = QDateTime::currentDateTimeUtc();
    // Turns a monotonic time into wall time by its distance from now: with nowMs 600000, an answer
    // at 540000 lies one minute before nowUtc. A negative value marks a step that never happened
    // and gives an invalid time. The received time does not go through here, because a negative
    // value is a real time there.
    const auto wall = [&](qint64 ms) { return ms < 0 ? QDateTime() : nowUtc.addMSecs(ms - nowMs); };
    const OrderModel &order = *presenter->order();
    DoneOrder done;
    done.orderId = order.so_id;
    done.customer = order.customer_name;
    // The product text has one product per line, while the record keeps it on a single line: "2
    // Tea", newline, "1 Bun" becomes "2 Tea, 1 Bun".
    done.items = presenter->cached_products_string().replace(u'\n', QStringLiteral(", "));
    // Readiness is a flag beside the status, so an accepted order that was marked ready would
    // otherwise be filed as merely accepted.
    done.finalStatus = order.statusKind() == OrderStatusEnum::Kind::Accepted && order.is_ready
        ? OrderStatusEnum::ORDER_READY
        : order.status();
    // Before the clock's start when the order was already waiting then.
    done.receivedAt = nowUtc.addMSecs(order.recv_timestamp_millis - nowMs);
    done.answeredAt = wall(answeredAt);
    done.readyAt = wall(readyAt);
    done.finishedAt = wall(finishedAt);
    const QDateTime promised = presenter->promisedReadyAt();
    // Late needs both a promise and a ready time: an order that was never marked ready does not
    // count as late, nor does one ready exactly at the promised moment.
    done.late = promised.isValid() && done.readyAt.isValid() && done.readyAt > promised;
    _doneToday->add(done);
    // The order still counts as live while this runs, hence the one taken off the live count.
    qCInfo(lcOrders).noquote() << QStringLiteral(
        "Order %1 done (%2): %3 done today, %4 left in the live list")
                                      .arg(done.orderId, done.finalStatus)
                                      .arg(_doneToday->count())
                                      .arg(_orders->liveOrderCount() - 1);
}

void TabletAppController::initService(const QString &userName, const QString &password)
{
    // The old service is unsubscribed before it is stopped, so that events it raises while
    // stopping do not reach the handlers and change the state of the session being set up.
    if (_vendorService) {
        _serviceSubscriptions.clear();
        _vendorService->stopService();
        _vendorService.reset();
    }
    _uName = userName;
    _pwd = password;
    _lastWaitTime.reset();
    // Until an orders answer sets this, a stopService leaves the waiting actions in place instead
    // of dropping them.
    _signedInOnce = false;
    _replay->reset();
    _docketsAwaitingConfirmation.clear();
    _vendorService = std::make_unique<CorvellaVendorService>(userName, password);
    _doneToday->showAccount(userName, RuntimeConfig::apiHost());
    // Subscribes before startService can run, so the first answers already find their handlers.
    // This method itself starts nothing.
    listenToService();
    _posService = std::make_unique<CorvellaPOSService>(_docketFailureNotice);
    emit pendingActionCountChanged();
}

void TabletAppController::listenToService()
{
    CorvellaVendorService *service = _vendorService.get();
    // The lambda that is stored copies the handler pointer, since this helper is gone when events
    // arrive. It uses the event as an OrderServiceEvent without a check, so each type registered
    // through it must be sent as that class.
    auto on = [this, service](const QString &type, auto handler) {
        _serviceSubscriptions.add(
            service, type, [this, handler](const Event &e) { (this->*handler)(*e.as<OrderServiceEvent>()); });
    };
    on(OrderServiceEvent::ORDER_DATA_RETRIEVED_EVENT, &TabletAppController::onOrderData);
    on(OrderServiceEvent::WAIT_TIME_DATA_RETRIEVED_EVENT, &TabletAppController::onWaitTimeData);
    on(OrderServiceEvent::ACTION_RESPONSE_RECEIVED, &TabletAppController::onActionResponse);
    on(OrderServiceEvent::CANCELING_REQUEST_EVENT, &TabletAppController::onActionAttemptFailed);
    on(OrderServiceEvent::ORDER_STATUS_REPORTED_EVENT, &TabletAppController::onOrderStatusReported);
    on(OrderServiceEvent::ACTION_REFUSED_EVENT, &TabletAppController::onActionRefused);
    on(OrderServiceEvent::ACTION_DROPPED_EVENT, &TabletAppController::onActionDropped);
    on(OrderServiceEvent::REPORT_DATA_RETRIEVED_EVENT, &TabletAppController::onReportData);
    on(OrderServiceEvent::CONNECTION_LOST_EVENT, &TabletAppController::onConnectionLost);
    on(OrderServiceEvent::CONNECTION_SUCCESS_EVENT, &TabletAppController::onConnectionSuccess);
    // Dispatched again unchanged: eventDelivered turns them into the Refused and NoConnection
    // states.
    for (const QString &type :
        { OrderServiceEvent::LOGIN_UNSUCCESSFUL_EVENT, OrderServiceEvent::NO_CONNECTION_EVENT }) {
        _serviceSubscriptions.add(service, type, [this](const Event &e) { dispatchEvent(e); });
    }
    _serviceSubscriptions.add(service, OrderServiceEvent::SERVICE_ERROR_EVENT, [this](const Event &e) {
        qCWarning(lcService).noquote() << "service error: " + e.as<OrderServiceEvent>()->dataText();
        dispatchEvent(e);
    });
    // Qt ends this connection when the service is destroyed, so initService has nothing to
    // disconnect for it.
    connect(service, &CorvellaVendorService::pendingActionCountChanged, this,
        &TabletAppController::pendingActionCountChanged);
}

void TabletAppController::startService()
{
    if (!_vendorService)
        return;
    // Lets onOrderData take answers again and pendingActionCount report the queue, both of which a
    // former stop had switched off.
    _loggingOut = false;
    // Set before the service starts, because eventDelivered takes a no-connection event as
    // NoConnection in the SigningIn state alone, and one could come at once.
    setConnectionState(ConnectionState::SigningIn);
    _vendorService->startService();
}

void TabletAppController::cancelRequest()
{
    if (!_vendorService)
        return;
    // Set before the service is told to stop, so an orders answer already on its way cannot sign
    // in after staff gave up. Unlike stopService, this keeps the waiting actions and the order
    // list.
    _loggingOut = true;
    _vendorService->cancelRequest();
    _vendorService->stopService();
    setConnectionState(ConnectionState::SignedOut);
}

void TabletAppController::stopService()
{
    _loggingOut = true;
    setLoggedIn(false);
    setConnectionState(ConnectionState::SignedOut);
    qCInfo(lcService).noquote() << "Stopping service...";
    if (_vendorService) {
        _vendorService->stopService();
        // A sign-out gives up what still waits; a refused or abandoned sign-in keeps the
        // journal's actions for the sign-in that succeeds.
        if (_signedInOnce)
            _vendorService->dropWaitingActions();
        _orders->clear();
    }
    _replay->reset();
    _docketsAwaitingConfirmation.clear();
    _alert->signedOut();
    // Cleared directly and not through noteNewOrdersState, which would announce all orders as
    // serviced when staff merely signed out.
    _newOrdersWaited = false;
    _statusNotices->signedOut();
    _screenKeeper->signedOut();
    // The count now reads 0 whatever the queue holds, because _loggingOut is set.
    emit pendingActionCountChanged();
}

QVariant TabletAppController::lastWaitTime() const
{
    return _lastWaitTime ? QVariant(*_lastWaitTime) : QVariant();
}

int TabletAppController::waitTimeMinutes(const QVariant &answer)
{
    // An answer that is not a map, such as a list, converts to an empty map, finds no value here
    // and ends as 0.
    const QVariant value = answer.toMap().value(QStringLiteral("waittime"));
    if (!value.isValid() || value.isNull())
        return 0;
    const int type = value.typeId();
    // QVariant would convert these without complaint, the text "15" to 15 and true to 1, so they
    // are turned away by type before the conversion.
    if (type == QMetaType::QString || type == QMetaType::Bool)
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // NaN is the one number that differs from itself. It has no integer value and must not reach
    // the cast.
    if (!ok || number != number)
        return 0;
    // The step through 64 bits makes large values wrap: 12.9 gives 12, and 4294967301, which is
    // 2^32 + 5, gives 5. Negative numbers pass through, so -3 stays -3.
    return int(qint64(number));
}

void TabletAppController::setConnectionState(ConnectionState state)
{
    if (_connectionState == state)
        return;
    _connectionState = state;
    emit connectionStateChanged();
}

void TabletAppController::eventDelivered(const Event &event)
{
    const QString &type = event.type();
    // Only the first orders answer of a connection signs in: a request that got through
    // ("connectionSuccessfulEvent") may be a wait-time answer beside a refused orders request.
    if (type == OrderServiceEvent::LOGIN_SUCCESS_EVENT)
        setConnectionState(ConnectionState::Connected);
    else if (type == OrderServiceEvent::CONNECTION_LOST_EVENT)
        setConnectionState(ConnectionState::ConnectionLost);
    else if (type == OrderServiceEvent::LOGIN_UNSUCCESSFUL_EVENT)
        setConnectionState(ConnectionState::Refused);
    else if (type == OrderServiceEvent::NO_CONNECTION_EVENT && _connectionState == ConnectionState::SigningIn)
        setConnectionState(ConnectionState::NoConnection); // a failed poll of a lost connection says no more
    else if (type == OnNewServerDataReadyEvent::NEW_ORDER_READY_EVENT)
        emit newOrderReady();
    else if (type == OnNewServerDataReadyEvent::ALL_ORDERS_SERVICED)
        emit allOrdersServiced();
    else if (type == OnNewServerDataReadyEvent::REPORT_DATA_READY_EVENT)
        emit reportDataReady();
    else if (type == OnNewServerDataReadyEvent::WAIT_TIME_RECEIVED_EVENT) {
        const auto *answer = event.as<OnNewServerDataReadyEvent>();
        emit waitTimeReceived(answer ? waitTimeMinutes(answer->data.toVariant()) : 0);
    }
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
    // A report answer does not say which range was asked for: onReportData puts whatever arrives
    // last into the one list that the three summary requests share.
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

void TabletAppController::playAlert()
{
    _alert->playOnce();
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
    // Answers can still arrive after a sign-out or a cancelled sign-in, and taking one would sign
    // in again.
    if (_loggingOut)
        return;
    // The polling manager has read the answer once, for the orders and the vendor's state.
    const std::shared_ptr<const OrdersAnswerModel> answer = event.ordersAnswer
        ? event.ordersAnswer
        : std::make_shared<const OrdersAnswerModel>(OrdersAnswerModel::read(event.data.toByteArray()));
    // Only an answer that reads as an orders list signs in; a captive portal's page does not.
    if (!answer->isRead()) {
        qCWarning(lcService).noquote()
            << "Ignoring an orders answer that is not an orders list: " + answer->error;
        return;
    }
    qCInfo(lcOrders).noquote() << QStringLiteral("Orders answer: %1 orders").arg(answer->orders.size());
    // Set for readable orders answers alone, so a service that answers with something else does
    // not look alive.
    _lastAnswerTime = QDateTime::currentDateTimeUtc();
    // This branch also runs when a lost connection comes back, since onConnectionLost clears
    // _loggedIn. _signedInOnce stays set meanwhile, so a sign-out during the outage still drops
    // the waiting actions.
    if (!_loggedIn) {
        qCInfo(lcService) << "Signed in";
        // Signed in before the news goes out: the orders screen that a listener opens on it
        // reads `loggedIn` to decide whether to show the connection warning.
        setLoggedIn(true);
        _statusNotices->signedIn();
        _alert->signedIn();
        _screenKeeper->signedIn();
        dispatchEvent(OrderServiceEvent(OrderServiceEvent::LOGIN_SUCCESS_EVENT));
        // The dispatch above runs listeners at once, and one of them may have called stopService.
        // Going on would refill the order list that was just cleared.
        if (_loggingOut)
            return; // a listener signed out at once
    }
    _vendorService->setIsOpen(answer->vendor.is_open);
    _statusNotices->outletStateReported(answer->vendor.is_open);
    _vendorService->setVendorId(answer->vendor.vendor_id);

    _orders->beginOrderUpdates();
    for (const OrderModelPtr &order : answer->orders)
        _orders->addOrder(order);
    _orders->endOrderUpdates();
    _signedInOnce = true;
    // Without a docket writer yet, the dockets owed stay owed.
    const ActionReplay::DocketDelivery deliver = _posService
        ? ActionReplay::DocketDelivery([this](const OrderModelPtr &order) { return deliverDocket(order); })
        : ActionReplay::DocketDelivery();
    // Runs after the answer's orders are in the list, because the replay works on that list. The
    // new-order check below follows it, so it sees the orders as the replay left them.
    if (_replay->replay(_vendorService.get(), deliver))
        emit pendingActionCountChanged();

    // Repeated for each answer that leaves a new order in the list, not just when an order first
    // shows up.
    if (_orders->containsNewOrder()) {
        dispatchEvent(OnNewServerDataReadyEvent(OnNewServerDataReadyEvent::NEW_ORDER_READY_EVENT));
        _alert->newOrdersWaiting();
    }
    stopSoundUnlessNewOrders();
    noteNewOrdersState();
}

// The accept's final answer has come: the docket that waited for it is written when the
// service carried the accept out, and never otherwise.
void TabletAppController::settleUnrecordedDocket(const QString &orderId, bool accepted)
{
    // The removal has to come first in this test: it clears the entry for a refused accept too,
    // and it makes a second final answer for the same order do nothing, so the docket is not
    // written twice.
    if (!_docketsAwaitingConfirmation.remove(orderId) || !accepted || !_posService)
        return;
    if (const OrderModelPtr order = _orders->getOrderForOrderId(orderId))
        deliverDocket(order);
}

std::optional<QString> TabletAppController::deliverDocket(const OrderModelPtr &order)
{
    // Needs _posService, which callers check beforehand. The result speaks for this docket alone;
    // whether the receipt printer got anything does not change it.
    std::optional<QString> docket = _posService->onAcceptOrder(order);
    // An empty address means that no receipt printer is set up.
    if (_vendorSettings->printerAddress().isEmpty())
        return docket;
    const int paper = VendorSettings::printerCharacters(_vendorSettings->printerPaperWidth());
    // The layout depends on how many characters fit the chosen paper width. Without a layout
    // nothing is queued, and the docket from above is still returned.
    if (const std::optional<DocketLayout::Docket> laidOut = _posService->layOutForPaper(*order, paper)) {
        _printQueue->enqueue(order->so_id,
            EscPosEncoder::encode(
                *laidOut, { _vendorSettings->printerCodePage(), _vendorSettings->printerCut() }),
            _vendorSettings->printerCopies());
    }
    return docket;
}

void TabletAppController::reprintDocket(const QString &orderId)
{
    // Works as long as the order is in the live list; one that has left it is not printed again.
    // The service is not told of a reprint.
    const OrderModelPtr order = _orders->getOrderForOrderId(orderId);
    if (!order || !_posService)
        return;
    qCInfo(lcDocket).noquote() << "Reprinting the docket of order" << orderId;
    deliverDocket(order);
}

Timer *TabletAppController::orderSoundTimer() const
{
    return _alert->timer();
}

void TabletAppController::stopSoundUnlessNewOrders()
{
    if (!_orders->containsNewOrder())
        _alert->stop();
}

// Raises "allOrdersServiced" when the last new order has been answered or has gone.
void TabletAppController::noteNewOrdersState()
{
    // Fires on the change from waiting to not waiting. With two new orders, accepting the first
    // leaves this true and stays silent, accepting the second raises the event, and further calls
    // do nothing until a new order has been seen again.
    const bool waiting = _orders->containsNewOrder();
    if (_newOrdersWaited && !waiting)
        dispatchEvent(OnNewServerDataReadyEvent(OnNewServerDataReadyEvent::ALL_ORDERS_SERVICED));
    _newOrdersWaited = waiting;
}

void TabletAppController::onActionResponse(const OrderServiceEvent &event)
{
    // Copied because the event is read-only, then given the event's order id, so the notice is
    // matched to the order the action was sent for.
    ActionResponseModel response = event.actionResponseModel;
    response.so_id = event.orderId;
    if (event.action == OrderActionRequest::ACCEPT)
        settleUnrecordedDocket(event.orderId, response.status == ActionResponseModel::STATUS_SUCCESS);
    _orders->sendOrderActionResponseNotice(response, event.action);
    _replay->holdNextAction(_vendorService.get(), event.orderId);
    stopSoundUnlessNewOrders();
    emit pendingActionCountChanged();
}

void TabletAppController::onOrderStatusReported(const OrderServiceEvent &event)
{
    // The reported status may mean the order is no longer new, so the sound and the waiting state
    // are checked after the update, not before.
    _orders->updateOrderStatus(event.orderId, event.actionResponseModel.so_status);
    stopSoundUnlessNewOrders();
    noteNewOrdersState();
    emit pendingActionCountChanged();
}

void TabletAppController::onActionRefused(const OrderServiceEvent &event)
{
    QString text = refusalText(event.action, event.orderId, event.actionResponseModel.so_status);
    // An accept recorded in the journal has its docket written before the service answers, so
    // paper may exist for an order that is then refused. Naming the docket lets staff find it and
    // pull it.
    if (event.action == OrderActionRequest::ACCEPT && !event.docket.isEmpty())
        text += tr("; its docket %1 was written already").arg(event.docket);
    _appModel->statusArea()->show(REFUSED_ACTION_NOTICE, text, StatusAreaPresenter::Level::Warning, true);
}

void TabletAppController::showSettingsStorage()
{
    StatusAreaPresenter *area = _appModel->statusArea();
    // The same slot serves both directions of the signal: the notice goes away once saving works
    // again.
    if (!_vendorSettings->storageFailing()) {
        area->remove(SETTINGS_NOTICE);
        return;
    }
    area->show(SETTINGS_NOTICE,
        tr("Settings cannot be saved in %1: changes are lost when the client closes")
            .arg(QDir::toNativeSeparators(_vendorSettings->storageLocation())),
        StatusAreaPresenter::Level::Warning, true);
}

// A failed attempt is no answer: the action is tried again, and its order stays as staff
// left it, saying what waits. Letting the order be acted on again here would let a second
// action contradict the first once the service is back.
void TabletAppController::onActionAttemptFailed(const OrderServiceEvent &event)
{
    qCInfo(lcOrders).noquote() << "Handling cancel request for order " + event.orderId;
    // The failure is noted only while the order still waits for that same action: a late failure
    // of an accept must not mark an order that now waits for its ready.
    if (OrderPresenter *presenter = _orders->getPresenterForOrderId(event.orderId);
        presenter && presenter->pendingAction() == event.action)
        presenter->noteAttemptFailed();
}

// The queue gave the action up without the service carrying it out: its final answer, and
// staff may act on the order again.
void TabletAppController::onActionDropped(const OrderServiceEvent &event)
{
    qCInfo(lcOrders).noquote() << "The" << event.action << "of order" << event.orderId << "was given up";
    ActionResponseModel response;
    response.so_id = event.orderId;
    // The queue tells when the service's answer showed whether the action stands done (the
    // answer to an earlier attempt was lost, or another tablet did it first); otherwise an
    // order the service shows past the action counts it done.
    const OrderModelPtr order = _orders->getOrderForOrderId(event.orderId);
    // What the queue knows wins over the list. With carriedOut unset, an accept counts as done if
    // the order's status already shows it carried out, and as failed if the order has gone from
    // the list. A failed result also means that a docket held back for this accept is not written.
    const bool done = event.carriedOut.value_or(
        order && OrderActionRequest::isCarriedOutIn(event.action, order->status()));
    response.status = done ? ActionResponseModel::STATUS_SUCCESS : ActionResponseModel::STATUS_FAILED;
    if (event.action == OrderActionRequest::ACCEPT)
        settleUnrecordedDocket(event.orderId, done);
    _orders->sendOrderActionResponseNotice(response, event.action);
    _replay->holdNextAction(_vendorService.get(), event.orderId);
    stopSoundUnlessNewOrders();
    noteNewOrdersState();
    emit pendingActionCountChanged();
}

void TabletAppController::onWaitTimeData(const OrderServiceEvent &event)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(event.dataText().toUtf8(), &error);
    // An unreadable or empty answer changes nothing: the last known wait time stays and no event
    // goes out.
    if (error.error != QJsonParseError::NoError)
        return;
    const QJsonValue data = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    // Stored before the dispatch, so a listener that reads lastWaitTime finds the new value. An
    // answer of {"waittime": 15.5} stores 15; a JSON array has no such key and stores 0.
    _lastWaitTime = waitTimeMinutes(data.toVariant());
    dispatchEvent(OnNewServerDataReadyEvent(OnNewServerDataReadyEvent::WAIT_TIME_RECEIVED_EVENT, data));
}

void TabletAppController::onReportData(const OrderServiceEvent &event)
{
    std::optional<QList<ProductSummaryModel>> rows = ProductSummaryModel::fromJSON(event.dataText());
    qCInfo(lcService).noquote() << QStringLiteral("JSON report data: %1 bytes, %2 rows")
                                       .arg(event.dataText().toUtf8().size())
                                       .arg(rows ? rows->size() : 0);
    // The full body goes to a category of its own at debug level, while the line above logs just
    // its size and row count.
    qCDebug(lcServiceBodies).noquote() << "JSON report data: " + event.dataText();
    // An unreadable report empties the list instead of leaving the former one, which could pass
    // for the range just asked for. The ready event still goes out.
    _reports->setProductList(rows ? *rows : QList<ProductSummaryModel>());
    dispatchEvent(OnNewServerDataReadyEvent(OnNewServerDataReadyEvent::REPORT_DATA_READY_EVENT));
}

void TabletAppController::onConnectionLost(const OrderServiceEvent &event)
{
    qCWarning(lcService) << "Connection to the service lost";
    // Cleared before the dispatch, so listeners already read loggedIn as false, and the next
    // readable orders answer goes through the sign-in steps again.
    setLoggedIn(false);
    dispatchEvent(event);
    _orders->sendDisconnectNotice(event);
}

void TabletAppController::onConnectionSuccess(const OrderServiceEvent &event)
{
    qCInfo(lcService) << "Connection to the service established";
    // A request that got through does not set loggedIn or the connection state; both wait for a
    // readable orders answer in onOrderData.
    dispatchEvent(event);
    _orders->sendConnectSuccessNotice(event);
}
