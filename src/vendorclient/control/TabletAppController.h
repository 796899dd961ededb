#pragma once

#include "EventDispatcher.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <memory>
#include <optional>

class ActionReplay;
class AppModel;
class CorvellaPOSService;
class OrderModel;
class OrderPresenter;
class PrintQueue;
class DocketFailureNotice;
class DoneOrderStore;
class DoneTodayPresenter;
class CorvellaVendorService;
class NewOrderAlert;
class OrderServiceEvent;
class OrdersListPresenter;
class ProductSummaryListPresenter;
class ScreenKeeper;
class ServiceStatusNotices;
class Timer;
class VendorSettings;

Q_MOC_INCLUDE("settings/VendorSettings.h")
Q_MOC_INCLUDE("service/PrintQueue.h")
Q_MOC_INCLUDE("presenter/DoneTodayPresenter.h")

// Ties the service connection to the orders, dockets and reports: turns orders answers
// into queue updates, staff actions into service calls, announces new orders with a
// repeating sound, and passes on to the screens what they need. One for the process.
class TabletAppController : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY loggedInChanged)
    Q_PROPERTY(VendorSettings *vendorSettings READ vendorSettings CONSTANT)
    Q_PROPERTY(int pendingActionCount READ pendingActionCount NOTIFY pendingActionCountChanged)
    Q_PROPERTY(ConnectionState connectionState READ connectionState NOTIFY connectionStateChanged)
    Q_PROPERTY(PrintQueue *printQueue READ printQueue CONSTANT)
    Q_PROPERTY(DoneTodayPresenter *doneToday READ doneToday CONSTANT)

public:
    // Where the service connection stands, as the sign-in and orders screens show it.
    enum class ConnectionState {
        SignedOut,
        SigningIn,
        Connected, // "loginSuccessEvent": signed in, or back after a lost connection
        ConnectionLost, // "connectionLostEvent": retried by itself
        Refused, // "loginUnsuccessfulEvent": the account was refused
        NoConnection, // "noConnectionEvent" while signing in: no network
    };
    Q_ENUM(ConnectionState)

    explicit TabletAppController(AppModel *appModel);
    ~TabletAppController() override;

    Q_INVOKABLE void initService(const QString &userName, const QString &password);
    Q_INVOKABLE void startService();
    Q_INVOKABLE void cancelRequest();
    Q_INVOKABLE void stopService();
    Q_INVOKABLE void sendGlobalWaitTime(int minutes);
    Q_INVOKABLE void getTodaysOrderSummary();
    Q_INVOKABLE void getYesterdasOrderSummary();
    Q_INVOKABLE void getAccruedOrderSummary();
    // Sounds the new-order alert once at the set volume, for staff to hear it (Settings).
    Q_INVOKABLE void playAlert();
    // The minutes of this connection's last wait-time answer (invalid before the first): the
    // orders screen opens after sign-in and would miss an answer that arrived before it existed.
    Q_INVOKABLE QVariant lastWaitTime() const;
    // Sends an accepted order again to every output that is set: the docket folder in the
    // point-of-sale mode 1, the receipt printer when there is one.
    Q_INVOKABLE void reprintDocket(const QString &orderId);
    PrintQueue *printQueue() const { return _printQueue; }
    // The minutes a wait-time answer sets: 0 (as soon as possible) where it carries no
    // number; fractions are dropped, values beyond 32 bits wrap.
    static int waitTimeMinutes(const QVariant &answer);

    bool loggedIn() const { return _loggedIn; }
    QString username() const { return _uName; }
    QString password() const { return _pwd; }
    VendorSettings *vendorSettings() const { return _vendorSettings; }
    DoneTodayPresenter *doneToday() const { return _doneToday; }
    ConnectionState connectionState() const { return _connectionState; }
    // Order actions that have not yet reached the service (queued or in flight).
    int pendingActionCount() const;
    // When the last orders answer of this process arrived (UTC; invalid before the first),
    // for support to see whether the service still answers.
    QDateTime lastAnswerTime() const { return _lastAnswerTime; }

    // Keys of the controller's notices in the status area.
    static inline const QString REFUSED_ACTION_NOTICE = QStringLiteral("refusedAction");
    static inline const QString SETTINGS_NOTICE = QStringLiteral("settings");

    Timer *orderSoundTimer() const;

    // The status-area notice shown while staff actions are not kept on disk.
    static inline const QString JOURNAL_NOTICE_KEY = QStringLiteral("journal");

signals:
    void loggedInChanged();
    void pendingActionCountChanged();
    void connectionStateChanged();
    // The typed twins of "newOrderReadyEvent", "allOrdersServiced", "waitTimeReceivedEvent"
    // and "reportDataReadyEvent", emitted where QML heard those events before.
    void newOrderReady();
    void allOrdersServiced();
    void waitTimeReceived(int minutes);
    void reportDataReady();

protected:
    void eventDelivered(const Event &event) override;

private:
    void setConnectionState(ConnectionState state);
    void listenToService();
    void listenToOrders(OrdersListPresenter *orders);
    void onOrderData(const OrderServiceEvent &event);
    void onActionResponse(const OrderServiceEvent &event);
    void onActionAttemptFailed(const OrderServiceEvent &event);
    void onOrderStatusReported(const OrderServiceEvent &event);
    void onActionRefused(const OrderServiceEvent &event);
    void onActionDropped(const OrderServiceEvent &event);
    void showSettingsStorage();
    void onWaitTimeData(const OrderServiceEvent &event);
    void onReportData(const OrderServiceEvent &event);
    void onConnectionLost(const OrderServiceEvent &event);
    void onConnectionSuccess(const OrderServiceEvent &event);
    void stopSoundUnlessNewOrders();
    void noteNewOrdersState();
    void setLoggedIn(bool loggedIn);
    // Every output of an accepted order: the docket file and the receipt printer.
    std::optional<QString> deliverDocket(const std::shared_ptr<OrderModel> &order);
    void settleUnrecordedDocket(const QString &orderId, bool accepted);
    void watchJournal();
    void onOrderDone(OrderPresenter *presenter, qint64 answeredAt, qint64 readyAt, qint64 finishedAt);

    AppModel *_appModel;
    VendorSettings *_vendorSettings = nullptr;
    OrdersListPresenter *_orders = nullptr;
    ProductSummaryListPresenter *_reports = nullptr;
    NewOrderAlert *_alert = nullptr;
    std::unique_ptr<ActionReplay> _replay;
    ServiceStatusNotices *_statusNotices = nullptr;
    ScreenKeeper *_screenKeeper = nullptr;
    std::unique_ptr<CorvellaVendorService> _vendorService;
    std::unique_ptr<CorvellaPOSService> _posService;
    DocketFailureNotice *_docketFailureNotice = nullptr;
    PrintQueue *_printQueue = nullptr;
    std::unique_ptr<DoneOrderStore> _doneStore;
    DoneTodayPresenter *_doneToday = nullptr;
    EventSubscriptions _serviceSubscriptions;
    EventSubscriptions _orderSubscriptions;
    std::optional<int> _lastWaitTime;
    ConnectionState _connectionState = ConnectionState::SignedOut;
    QDateTime _lastAnswerTime;
    QString _uName;
    QString _pwd;
    bool _loggedIn = false;
    bool _loggingOut = false;
    bool _newOrdersWaited = false; // for "allOrdersServiced"
    // This connection's first orders answer has come (so its stop is a sign-out that gives
    // up the actions still waiting).
    bool _signedInOnce = false;
    // Accepts the journal could not record, whose docket waits for the service's answer.
    QSet<QString> _docketsAwaitingConfirmation;
};
