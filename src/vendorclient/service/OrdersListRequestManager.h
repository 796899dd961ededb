#pragma once

#include "EventDispatcher.h"
#include "event/RequestCompleteEvent.h"
#include "model/TextPool.h"

#include <QString>
#include <functional>
#include <memory>

class KeptOrders;
class OrdersAnswerModel;

class OrdersListRequest;
class Timer;

// Keeps the client's picture of the outlet current: polls the orders list and the wait
// time (every 10 s open, 60 s closed), sends wait-time changes, and derives the connection
// state from the outcomes. Everything it learns goes out as OrderServiceEvents.
class OrdersListRequestManager : public EventDispatcher
{
    Q_OBJECT
public:
    static constexpr int ORDER_CHECK_INTERVAL_OPEN = 10000;
    static constexpr int ORDER_CHECK_INTERVAL_CLOSED = 60000;
    // Failures counted while connected before the next one loses the connection.
    static constexpr int MAX_DISCONNECT_COUNT = 3;

    // The newest order identifier to poll from, as text; "" when the client holds no order.
    using NewestOrderIdSource = std::function<QString()>;

    OrdersListRequestManager(const QString &userName, const QString &password, QObject *parent = nullptr);
    ~OrdersListRequestManager() override;

    void startService();
    void stopService();

    bool isOpen() const { return _isOpen; }
    void setIsOpen(bool open);

    void sendGlobalWaitTime(qint32 minutes);
    void cancelRequest();

    // By default the orders list presenter of the application model.
    void setNewestOrderIdSource(NewestOrderIdSource source) { _newestOrderId = std::move(source); }
    static QString newestOrderIdFromAppModel();

    bool isConnected() const { return isConnected_; }
    bool orderRequestComplete() const { return _orderRequestComplete; }
    int disconnectCount() const { return _disconnectCount; }
    OrdersListRequest *request() const { return menuRequest; }

private:
    enum class Answers { Orders, WaitTimeRead, WaitTimeChange };

    void onTimer();
    void getOrders();
    void getGlobalWaitTime();
    void onRequestComplete(const RequestCompleteEvent &event);
    void handleSuccess(const RequestCompleteEvent &event, Answers kind,
        const std::shared_ptr<const OrdersAnswerModel> &answer);
    void handleFailure(const RequestCompleteEvent &event);
    static Answers answersTo(const RequestCompleteEvent &event);
    static const KeptOrders *keptOrdersOfAppModel();
    void emitEvent(const QString &type, const QByteArray &data = QByteArray());

    QString _userName;
    QString _password;
    bool _isOpen = true;
    Timer *timer = nullptr;
    OrdersListRequest *menuRequest = nullptr;
    bool isConnected_ = false;
    bool isPendingNewRequest = false;
    bool processingRequest = false;
    int _disconnectCount = 0;
    bool _orderRequestComplete = true;
    NewestOrderIdSource _newestOrderId;
    // Kept from poll to poll: a new order shares the texts of the orders already queued.
    TextPool _orderTexts;
};
