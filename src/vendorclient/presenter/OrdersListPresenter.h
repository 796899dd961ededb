#pragma once

#include "EventDispatcher.h"
#include "OrderPresenter.h"
#include "OrderSelection.h"
#include "OrdersListModel.h"
#include "enum/OrderStatusEnum.h"
#include "model/ActionResponseModel.h"
#include "model/KeptOrders.h"
#include "model/OrderModel.h"

#include <QHash>
#include <QList>
#include <map>
#include <memory>
#include <set>

class Timer;

// The one queue of orders: a presenter per order id, the sub-list of new orders still waiting
// for an answer, the selection for the details pop-up (OrderSelection), and the list model
// the orders screen draws. The controller merges every orders payload into it
// (beginOrderUpdates, addOrder per record, endOrderUpdates) and hands it action answers and
// connection notices; it forwards the order presenters' action requests as its own events.
//
// The queue is kept newest first by receipt time in milliseconds, then by so_id, so its order
// is total: rows never swap between merges on a tie of whole-second ages. A single display
// timer refreshes every order's age and background between polls.
//
// A finished order (ready, rejected, expired, cash confirmed) stays for the grace period, then
// leaves the queue (orderDone() first), unless an action of it waits or it is the selection: a
// tablet signed in for a week would otherwise keep the week. The queue keeps only its id,
// receipt time and final status, so that the poll asks as if it were still queued and a
// repeated answer does not bring it back.
class OrdersListPresenter : public EventDispatcher, public KeptOrders
{
    Q_OBJECT
    Q_PROPERTY(OrdersListModel *ordersList READ ordersList CONSTANT)
    Q_PROPERTY(
        OrderPresenter *selectedOrder READ selectedOrder WRITE setSelectedOrder NOTIFY selectionChanged)
    Q_PROPERTY(OrderPresenter *previouslySelectedOrder READ previouslySelectedOrder NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectionChanged)
    Q_PROPERTY(QString previouslySelectedId READ previouslySelectedId WRITE setPreviouslySelectedId NOTIFY
            selectionChanged)
    Q_PROPERTY(QString selectedOrderPositionLabel READ getSelectedOrderPositionLabel NOTIFY selectionChanged)
    Q_PROPERTY(bool previousOrderAvailable READ hasPreviousOrderAvailable NOTIFY selectionChanged)
    Q_PROPERTY(bool nextOrderAvailable READ hasNextOrderAvailable NOTIFY selectionChanged)
    Q_PROPERTY(bool newOrderWaiting READ containsNewOrder NOTIFY newOrdersChanged)
    Q_PROPERTY(int newOrderCount READ newOrderCount NOTIFY newOrdersChanged)
    Q_PROPERTY(int numberOfOrderItems READ getNumberOfOrderItems NOTIFY queueChanged)
    Q_PROPERTY(int liveOrderCount READ liveOrderCount NOTIFY queueChanged)
    // Accepted and not yet ready: what the kitchen is making.
    Q_PROPERTY(int kitchenOrderCount READ kitchenOrderCount NOTIFY kitchenOrderCountChanged)
public:
    // Monotonic milliseconds of what happened to an order while this queue held it; -1 for
    // what did not happen, or was not seen (an order first seen accepted was answered before).
    struct OrderProgress
    {
        qint64 answeredAt = -1;
        qint64 readyAt = -1;
        qint64 finishedAt = -1;
    };
    // How often finished orders are checked against the grace period.
    static constexpr int DONE_CHECK_INTERVAL = 1000;

    explicit OrdersListPresenter(QObject *parent = nullptr);
    ~OrdersListPresenter() override;

    OrdersListModel *ordersList() const { return _ordersList; }
    // The queue, newest first after every merge.
    const QList<OrderPresenter *> &orders() const { return _sortedOrderArray; }
    const QList<OrderPresenter *> &newOrders() const { return _newOrders; }

    void beginOrderUpdates();
    void addOrder(const OrderModelPtr &order);
    void endOrderUpdates();

    Q_INVOKABLE bool containsNewOrder() const { return !_newOrders.isEmpty(); }
    int newOrderCount() const { return int(_newOrders.size()); }
    // Cash top-ups whose cash no one has confirmed yet (a confirmation on its way is a queued
    // action, not a waiting top-up).
    Q_INVOKABLE int waitingTopupCount() const;
    int kitchenOrderCount() const { return _kitchenOrderCount; }
    // How many of the list's rows before `row` are new orders waiting for staff: those a
    // view scrolled down to `row` has above it.
    Q_INVOKABLE int newOrdersAbove(int row) const;
    Q_INVOKABLE OrderPresenter *getNewestNewOrder() const;
    Q_INVOKABLE OrderPresenter *getOldestNewOrder() const;
    Q_INVOKABLE OrderPresenter *getPresenterForOrderId(const QString &id) const;
    // Only for an id in the queue; null otherwise.
    OrderModelPtr getOrderForOrderId(const QString &id) const;
    OrderModelPtr keptOrder(const QString &soId) const override { return getOrderForOrderId(soId); }
    // The orders queued since the last clear, those that left finished included.
    int getNumberOfOrderItems() const { return int(_sortedOrderArray.size() + _forgotten.size()); }
    // The orders in the live list.
    int liveOrderCount() const { return int(_sortedOrderArray.size()); }
    // Whether the order left the queue finished and is only remembered.
    bool isForgotten(const QString &id) const { return _forgotten.contains(id); }
    OrderProgress progressOf(OrderPresenter *presenter) const;
    // Minutes a finished order stays in the live list (0 to 30).
    void setDoneGraceMinutes(int minutes);
    int doneGraceMinutes() const { return _doneGraceMinutes; }
    // Whether the order is finished: ready (status or `is_ready`), rejected, expired or its cash
    // confirmed.
    static bool isFinished(const OrderModel &order);
    // The id the next orders request asks for newer orders from; 0 when the queue is empty.
    // Ids are read as 64-bit integers; a text beyond that or with other characters reads 0.
    qint64 getNewestOrderId() const;
    void markOrderAsNew(OrderPresenter *presenter);
    void markOrderAsOld(const QString &id);

    // The selection, which raises "newOrderSelectedEvent" when staff choose another order.
    OrderPresenter *selectedOrder() { return _selection->selectedOrder(); }
    void setSelectedOrder(OrderPresenter *presenter) { _selection->setSelectedOrder(presenter); }
    OrderPresenter *previouslySelectedOrder() { return _selection->previouslySelectedOrder(); }
    QString selectedId() const { return _selection->selectedId(); }
    void setSelectedId(const QString &id) { _selection->setSelectedId(id); }
    QString previouslySelectedId() const { return _selection->previouslySelectedId(); }
    void setPreviouslySelectedId(const QString &id) { _selection->setPreviouslySelectedId(id); }
    Q_INVOKABLE QString getSelectedOrderPositionLabel() { return _selection->positionLabel(); }
    Q_INVOKABLE bool hasPreviousOrderAvailable() { return _selection->hasPrevious(); }
    Q_INVOKABLE bool hasNextOrderAvailable() { return _selection->hasNext(); }
    Q_INVOKABLE void selectPreviousOrder(bool quiet = false) { _selection->selectPrevious(quiet); }
    Q_INVOKABLE void selectNextOrder(bool quiet = false) { _selection->selectNext(quiet); }

    // `action`: the action the answer is to (empty: whichever holds the order).
    void sendOrderActionResponseNotice(
        const ActionResponseModel &response, const QString &action = QString());
    // The service told an order's status outside a poll (in its answer to an action): a
    // status that is no longer pending is taken as a poll would take it.
    void updateOrderStatus(const QString &id, const QString &status);
    void sendConnectSuccessNotice(const Event &event);
    void sendDisconnectNotice(const Event &event);

    // Empties the queue at once; the selection ids stay but no longer resolve.
    void clear();

signals:
    // Staff accepted or rejected an order, or it expired: the typed twin of the request
    // events forwarded from its presenter.
    void orderLeftNewOrders();
    // A finished order is past its grace period and about to leave the queue; `order` is
    // still whole here.
    void orderDone(OrderPresenter *order, const OrdersListPresenter::OrderProgress &progress);
    void selectionChanged();
    // Staff chose another order: the typed twin of "newOrderSelectedEvent", after its C++
    // listeners.
    void orderChosen(OrderPresenter *orderPresenter);
    void queueChanged();
    void newOrdersChanged();
    void kitchenOrderCountChanged();

protected:
    void eventDelivered(const Event &event) override;

private:
    struct Subscriptions
    {
        // Ready and top-up requests, forwarded for the order's whole stay in the queue.
        EventSubscriptions always;
        // Accept, reject, expiry and status changes, until the service reports the order out
        // of pending.
        EventSubscriptions pending;
        OrderProgress progress;
        // What the service last said of the order, to tell a final status set here from one
        // it reported.
        OrderStatusEnum::Kind serviceKind = OrderStatusEnum::Kind::Other;
        bool seenPending = false;
        // Seen neither ready nor otherwise finished, so a ready time is one seen here.
        bool seenOpen = false;
    };
    // What the queue keeps of an order that left it finished.
    struct ForgottenOrder
    {
        qint64 received;
        OrderStatusEnum::Kind finalKind;
        // Finished by a status set here (the service may still report it pending).
        bool local;
    };
    // A forgotten order's place in the queue it left: the queue's own order.
    struct ForgottenPlace
    {
        qint64 received;
        qint64 number;
        QString id;
        bool operator<(const ForgottenPlace &other) const;
    };

    void takeServiceStatus(OrderPresenter *known, const QString &status);
    // A record of an order that left finished: true when it stays forgotten; otherwise the
    // queue takes it back with its receipt time.
    bool staysForgotten(const QString &id, const OrderModelPtr &order);
    void noteProgress(OrderPresenter *presenter);
    void checkFinishedOrders();
    void forget(OrderPresenter *presenter);
    // The place of the first forgotten order after `presenter` in the queue's order, and the
    // one after that.
    std::set<ForgottenPlace>::const_iterator forgottenAfter(const OrderPresenter *presenter) const;
    static OrderStatusEnum::Kind finalKind(const OrderModel &order);
    static ForgottenPlace placeOf(const OrderPresenter *presenter);
    void forwardRequest(const Event &event);
    void onOrderExpired(const Event &event);
    void onStatusChanged(const Event &event);
    void refreshDisplay();
    void refreshAges();
    // Newest receipt first, then the larger id number, then the larger id text: a total order
    // over distinct ids.
    static void sortNewestFirst(QList<OrderPresenter *> &orders);
    void startDisplayTimer();
    QString newOrdersText() const;
    void deliverListChanges();
    void countKitchenOrders();

    QHash<QString, OrderPresenter *> orderIds;
    QList<OrderPresenter *> _sortedOrderArray;
    OrdersListModel *_ordersList;
    QList<OrderPresenter *> _newOrders;
    OrderSelection *_selection;
    bool _updating = false;
    std::map<OrderPresenter *, std::unique_ptr<Subscriptions>> _subscriptions;
    Timer *_displayTimer = nullptr;
    Timer *_doneTimer = nullptr;
    int _doneGraceMinutes = 2;
    int _kitchenOrderCount = 0;
    QHash<QString, ForgottenOrder> _forgotten;
    std::set<ForgottenPlace> _forgottenPlaces;
};
