/*
 * Orders are built as JSON, parsed into records and fed to an OrdersListPresenter between
 * beginOrderUpdates and endOrderUpdates, the way a poll would do it. Time comes from the test
 * platform's scheduler, so ages and timers move when a test advances it. The results are read back
 * three ways: from the presenter's own lists, from the item model it exposes, and from recorders
 * of events and model signals. Each test starts with a fresh platform and an empty queue, and a
 * model tester watches the item model throughout.
 */
#include "Clock.h"
#include "EventRecorder.h"
#include "PropertyChangeEvent.h"
#include "TestPlatform.h"
#include "event/NewOrderSelectedEvent.h"
#include "event/StatusActionRequestEvent.h"
#include "event/StatusChangedEvent.h"
#include "event/TimerAlertEvent.h"
#include "presenter/OrdersListPresenter.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

// The queue of orders: the merge, new orders, selection, forwarding and the list model.
class TestOrdersList : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test function, and for data-driven ones
    // around each row.
    void init();
    void cleanup();

    void firstMergeOrdersYoungestFirst();
    void knownOrderReportedAcceptedLeavesNewOrders();
    void localAcceptSurvivesAPendingPoll();
    void topupsAreNeverNew();
    void firstSeenAcceptedOrderForwardsOnlyReady();
    void requestsLeaveNewOrdersBeforeTheyArePassedOn();
    void expiryBecomesAnExpiredRequest();
    void timedOutOrderReportedPendingLeavesNewOrders();
    void missingOrderStaysAndKeepsAging();
    void newestOrderId_data();
    void newestOrderId();
    void selectionFollowsNewOrders();
    void selectionNavigation();
    void actionAnswersReachTheirOrder();
    void connectionNoticesReachNewOrdersOnly();
    void clearEmptiesTheQueue();
    void countsFollowEveryWayAStatusChanges();
    void listChangesAreHeldUntilTheEndOfAMerge();
    void addedOrdersAreInsertedWhereTheyBelong();
    void fieldChangesNameTheirRoles();
    void tiedAgesKeepAStableTotalOrder();
    void tiedReceiptsFallBackToTheIdText_data();
    void tiedReceiptsFallBackToTheIdText();
    void renamedOrderSortsByItsNewId();
    void reorderIsAMoveOfTheOrderThatChangedPlace();
    void oneDisplayTimerAdvancesAgesBetweenPolls();
    void agesStayRightPastTwoToThe31Milliseconds();

private:
    QJsonObject order(const QString &id, const QString &status, int age, const QString &product = "Latte");
    void merge(const QList<QJsonObject> &orders);
    QStringList queueIds() const;
    QStringList newIds() const;
    QStringList modelIds() const;
    // Gives -1 when the id has no row.
    int rowOf(const QString &id) const { return int(modelIds().indexOf(id)); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // tester goes before the list and the list before the platform, as in cleanup.
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<OrdersListPresenter> list;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

namespace {
// Every dataChanged of a model as "first-last:role,role".
struct DataChanges
{
    // The connection has no context object and the lambda holds "this", so the recorder has to
    // stay in place while the model can still emit.
    explicit DataChanges(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::dataChanged,
            [this, model](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                QStringList names;
                // Roles are written by name, in the order the signal lists them, so that a failure
                // reads as "0-49:age,age_human" and not as role numbers.
                for (int role : roles)
                    names.append(QString::fromUtf8(model->roleNames().value(role)));
                seen.append(QStringLiteral("%1-%2:%3").arg(from.row()).arg(to.row()).arg(names.join(u',')));
            });
    }
    QStringList seen;
};

// Every structural change of a model, by name.
struct StructureChanges
{
    explicit StructureChanges(QAbstractItemModel *model)
    {
        QObject::connect(
            model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int first, int last) {
                seen.append(QStringLiteral("insert %1-%2").arg(first).arg(last));
            });
        // The target is the row before which the moved rows go, counted before the move. In a list
        // of four, "move 0-0 before 4" takes the first row to the end.
        QObject::connect(model, &QAbstractItemModel::rowsMoved,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                seen.append(QStringLiteral("move %1-%2 before %3").arg(first).arg(last).arg(to));
            });
        QObject::connect(
            model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex &, int first, int last) {
                seen.append(QStringLiteral("remove %1-%2").arg(first).arg(last));
            });
        QObject::connect(
            model, &QAbstractItemModel::layoutChanged, [this] { seen.append(QStringLiteral("layout")); });
        QObject::connect(
            model, &QAbstractItemModel::modelReset, [this] { seen.append(QStringLiteral("reset")); });
    }
    QStringList seen;
};

// Listening to all five kinds lets a test show that a request was not forwarded, as well as which
// one was.
const QStringList requestTypes { StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT,
    StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT, StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT,
    StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT,
    StatusActionRequestEvent::ORDER_EXPIRED_REQUEST_EVENT };
} // namespace

void TestOrdersList::init()
{
    // The platform comes first because the presenter takes its time and its timers from it.
    platform = std::make_unique<TestPlatform>();
    // One hour in milliseconds. Receipt times are now minus the age, so starting well above zero
    // keeps them positive: an age of 50 s gives 3,550,000.
    platform->scheduler.setNow(3'600'000);
    list = std::make_unique<OrdersListPresenter>();
    // Checks the model's signals and indexes on every change. In QtTest mode a violation fails the
    // running test.
    tester = std::make_unique<QAbstractItemModelTester>(
        list->ordersList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestOrdersList::cleanup()
{
    // Taken down in reverse: the tester watches the list's model, and the list uses the platform's
    // scheduler.
    tester.reset();
    list.reset();
    platform.reset();
}

// The smallest order the tests need: an id, a status, an age in seconds and a single line, whose
// product can be varied to make a change in the lines.
QJsonObject TestOrdersList::order(const QString &id, const QString &status, int age, const QString &product)
{
    return { { "so_id", id }, { "status", status }, { "age", age },
        { "items", QJsonArray { QJsonObject { { "product", product } } } } };
}

// Stands in for one poll. An empty list is of use too: merge({}) adds nothing but still runs the
// end of a merge, which sorts the queue again.
void TestOrdersList::merge(const QList<QJsonObject> &orders)
{
    QJsonArray array;
    for (const QJsonObject &o : orders)
        array.append(o);
    // The orders pass through JSON text, so the records are made by the real parser and not filled
    // in by hand.
    const auto records
        = OrderModel::fromJSON(QString::fromUtf8(QJsonDocument(QJsonObject { { "order", array } }).toJson()));
    // A failure here returns from this helper and not from the calling test, which goes on with
    // the queue as it was.
    QVERIFY(records);
    list->beginOrderUpdates();
    for (const OrderModelPtr &r : *records)
        list->addOrder(r);
    list->endOrderUpdates();
}

// The presenter's own order of the queue. Tests compare it with modelIds to show that the model
// has caught up.
QStringList TestOrdersList::queueIds() const
{
    QStringList ids;
    for (const OrderPresenter *p : list->orders())
        ids.append(p->so_id());
    return ids;
}

QStringList TestOrdersList::newIds() const
{
    QStringList ids;
    for (const OrderPresenter *p : list->newOrders())
        ids.append(p->so_id());
    return ids;
}

// Reads each row through the model's "presenter" role, found by its name, so it sees what a view
// would see.
QStringList TestOrdersList::modelIds() const
{
    QStringList ids;
    const QAbstractItemModel *m = list->ordersList();
    const int role = m->roleNames().key("presenter");
    for (int r = 0; r < m->rowCount(); ++r)
        ids.append(m->index(r, 0).data(role).value<OrderPresenter *>()->so_id());
    return ids;
}

void TestOrdersList::firstMergeOrdersYoungestFirst()
{
    // ignoreMessage also expects: the test fails if one of these lines is not logged.
    QTest::ignoreMessage(QtInfoMsg, "Added Order 10");
    QTest::ignoreMessage(QtInfoMsg, "Added Order 50");
    QTest::ignoreMessage(QtInfoMsg, "Added Order 5");
    // Given as 10, 50, 5 so that neither the order of arrival nor its reverse is the expected 5,
    // 10, 50.
    merge({ order("10", "PENDING", 10), order("50", "PENDING", 50), order("5", "PENDING", 5) });
    QCOMPARE(queueIds(), (QStringList { "5", "10", "50" }));
    QCOMPARE(newIds(), (QStringList { "5", "10", "50" }));
    QCOMPARE(modelIds(), queueIds());
    QCOMPARE(list->getNewestNewOrder()->so_id(), "5");
    QCOMPARE(list->getOldestNewOrder()->so_id(), "50");
    QVERIFY(list->containsNewOrder());
    QCOMPARE(list->getNumberOfOrderItems(), 3);
    QCOMPARE(list->getOrderForOrderId("50")->age, 50);
    QCOMPARE(list->getPresenterForOrderId("50")->age_human(), "00:00:50");
    // The receipt time is worked out from the service's age: received 50 s before the current
    // 3,600,000.
    QCOMPARE(list->getOrderForOrderId("50")->recv_timestamp_millis, 3'600'000 - 50'000);
    QCOMPARE(list->getPresenterForOrderId("nope"), nullptr);
    QCOMPARE(list->getOrderForOrderId("nope"), nullptr);
}

void TestOrdersList::knownOrderReportedAcceptedLeavesNewOrders()
{
    merge({ order("1", "PENDING", 0) });
    OrderPresenter *p = list->getPresenterForOrderId("1");
    EventRecorder fromOrder(p, { StatusChangedEvent::STATUS_CHANGED });
    EventRecorder forwarded(list.get(), requestTypes);

    // Ten seconds pass before the service reports an age of 10, so the two clocks agree and only
    // the status differs.
    platform->scheduler.advance(10'000);
    merge({ order("1", "ACCEPTED", 10) });
    QCOMPARE(p->status(), "ACCEPTED");
    QCOMPARE(fromOrder.seen, QStringList { "StatusChanged" });
    QVERIFY(!list->containsNewOrder());

    // An order that is accepted no longer passes on accept or reject, but it does pass on ready.
    // The same presenter serves before and after the change.
    p->sendOrderAccept();
    p->sendOrderReject();
    QVERIFY(forwarded.seen.isEmpty());
    p->sendOrderReady();
    QCOMPARE(forwarded.seen, QStringList { "orderReadyRequestEvent" });
}

void TestOrdersList::localAcceptSurvivesAPendingPoll()
{
    merge({ order("1", "PENDING", 0) });
    OrderPresenter *p = list->getPresenterForOrderId("1");
    // Asking to accept does not set the status. The SUCCESS answer below does, and it finds the
    // order by so_id.
    p->sendOrderAccept(10);
    ActionResponseModel ok;
    ok.status = "SUCCESS";
    ok.so_id = "1";
    QTest::ignoreMessage(QtDebugMsg, "sending response notice to order 1");
    QTest::ignoreMessage(QtInfoMsg, "Received status SUCCESS for order 1");
    list->sendOrderActionResponseNotice(ok);
    QCOMPARE(p->status(), "ACCEPTED");

    QTest::ignoreMessage(QtDebugMsg, "new order status: PENDING");
    // A poll may have been answered before the service knew of the accept. Its PENDING must not
    // undo the local status, while the new product is still taken.
    merge({ order("1", "PENDING", 10, "Mocha") });
    QCOMPARE(p->status(), "ACCEPTED");
    QCOMPARE(p->getOrderStatus(), "accepted");
    // Only the lines are taken over.
    QCOMPARE(p->products().first().productName, "Mocha");
}

void TestOrdersList::topupsAreNeverNew()
{
    // Top-ups are part of the queue but are kept out of the new orders, so there is no newest new
    // order either.
    merge({ order("1", "TOPUP-PENDING", 0), order("2", "TOPUP-PENDING", 5) });
    QCOMPARE(list->getNumberOfOrderItems(), 2);
    QVERIFY(!list->containsNewOrder());
    QCOMPARE(list->getNewestNewOrder(), nullptr);

    EventRecorder forwarded(list.get(), requestTypes);
    OrderPresenter *p = list->getPresenterForOrderId("1");
    p->sendTopupAccept();
    QCOMPARE(forwarded.seen, QStringList { "orderTopupRequestEvent" });

    // The service's status always applies to a top-up, so a poll that still reports it
    // pending after a confirmation shows it as a top-up again.
    ActionResponseModel ok;
    ok.status = "SUCCESS";
    ok.so_id = "1";
    list->sendOrderActionResponseNotice(ok);
    // The confirmation moves a top-up straight to "ready", with no accepted stage between.
    QCOMPARE(p->getOrderStatus(), "ready");
    merge({ order("1", "TOPUP-PENDING", 20) });
    QCOMPARE(p->getOrderStatus(), "topup");
    QVERIFY(!list->containsNewOrder());
}

void TestOrdersList::firstSeenAcceptedOrderForwardsOnlyReady()
{
    merge({ order("1", "ACCEPTED", 0) });
    QVERIFY(!list->containsNewOrder());
    EventRecorder forwarded(list.get(), requestTypes);
    OrderPresenter *p = list->getPresenterForOrderId("1");
    // Three requests are made and one comes out. Accept and top-up do not fit an order that is
    // already accepted when first seen.
    p->sendOrderAccept();
    p->sendTopupAccept();
    p->sendOrderReady();
    QCOMPARE(forwarded.seen, QStringList { "orderReadyRequestEvent" });
    QCOMPARE(modelIds(), QStringList { "1" });
}

void TestOrdersList::requestsLeaveNewOrdersBeforeTheyArePassedOn()
{
    merge({ order("1", "PENDING", 0), order("2", "PENDING", 3), order("3", "PENDING", 6) });
    QStringList heard;
    // Starts as true so that the test also fails if the listener is not called at all.
    bool stillNewWhenHeard = true;
    EventRecorder forwarded(list.get(), requestTypes);
    // Looks at the new orders from inside the event. A listener must already find order 2 gone, or
    // it could act on it a second time.
    list->addEventListener(StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT,
        [&](const Event &) { stillNewWhenHeard = newIds().contains("2"); });
    list->getPresenterForOrderId("2")->sendOrderAccept(7);
    QVERIFY(!stillNewWhenHeard);
    const auto *request = forwarded.events.at(0)->as<StatusActionRequestEvent>();
    QCOMPARE(request->orderId, "2");
    QCOMPARE(request->value, 7);

    list->getPresenterForOrderId("1")->sendOrderReject("closing");
    // A value of 0 is a valid accept and is forwarded like any other.
    list->getPresenterForOrderId("3")->sendOrderAccept(0);
    QCOMPARE(forwarded.seen,
        (QStringList { "orderAcceptRequestEvent", "orderRejectRequestEvent", "orderAcceptRequestEvent" }));
    QCOMPARE(forwarded.events.at(1)->as<StatusActionRequestEvent>()->message, "closing");
    QVERIFY(!list->containsNewOrder());
}

void TestOrdersList::expiryBecomesAnExpiredRequest()
{
    merge({ order("1", "PENDING", 0), order("2", "PENDING", 5) });
    EventRecorder forwarded(list.get(), requestTypes);
    // Called directly, without waiting for the clock. The order leaves the new orders and the list
    // sends the request on under the "expired" action.
    list->getPresenterForOrderId("2")->handleExpiry();
    QCOMPARE(forwarded.seen, QStringList { "orderExpiredRequestEvent" });
    const auto *request = forwarded.events.at(0)->as<StatusActionRequestEvent>();
    QCOMPARE(request->action, "expired");
    // The request carries no order id, so a listener cannot tell from this field which order
    // expired.
    QVERIFY(request->orderId.isEmpty());
    QCOMPARE(newIds(), QStringList { "1" });
}

void TestOrdersList::timedOutOrderReportedPendingLeavesNewOrders()
{
    merge({ order("1", "PENDING", 0) });
    OrderPresenter *p = list->getPresenterForOrderId("1");
    // The record holds the timeout while the order is still listed as new (written past the
    // presenter, so no status event removes it first).
    p->order()->setStatus("REJECTED-TIMEOUT");
    QCOMPARE(newIds(), QStringList { "1" });
    QTest::ignoreMessage(QtDebugMsg, "new order status: PENDING");
    // The poll still says PENDING. The merge drops the order from the new ones by its local status
    // and leaves the timeout in the record.
    merge({ order("1", "PENDING", 40) });
    QVERIFY(!list->containsNewOrder());
    QCOMPARE(p->status(), "REJECTED-TIMEOUT");
}

void TestOrdersList::missingOrderStaysAndKeepsAging()
{
    merge({ order("1", "PENDING", 0), order("2", "ACCEPTED", 20) });
    // Orders 1 and 2 are absent from the next poll. Their ages go on by the clock: 0 + 40 and 20 +
    // 40 seconds.
    platform->scheduler.advance(40'000);
    merge({ order("3", "PENDING", 0) });
    QCOMPARE(queueIds(), (QStringList { "3", "1", "2" }));
    QCOMPARE(list->getPresenterForOrderId("1")->age(), 40);
    QCOMPARE(list->getPresenterForOrderId("2")->age(), 60);
    QCOMPARE(list->getPresenterForOrderId("1")->getOrderStatus(), "warning");
}

// In these rows the result is the newest order that has no pending one behind it. With 103 pending
// it is 102, and with 202 done but the older 201 still pending it is 0.
void TestOrdersList::newestOrderId_data()
{
    QTest::addColumn<QList<QJsonObject>>("orders"); // youngest first after the merge
    QTest::addColumn<qint64>("expected");
    auto o = [this](const QString &id, const QString &status, int age) { return order(id, status, age); };
    QTest::newRow("empty") << QList<QJsonObject> {} << qint64(0);
    QTest::newRow("pending then two older done")
        << QList<QJsonObject> { o("103", "PENDING", 1), o("102", "ACCEPTED", 2), o("101", "READY", 3) }
        << qint64(102);
    QTest::newRow("done then older pending")
        << QList<QJsonObject> { o("202", "ACCEPTED", 1), o("201", "PENDING", 2) } << qint64(0);
    QTest::newRow("no pending") << QList<QJsonObject> { o("302", "ACCEPTED", 1),
        o("301", "REJECTED-VENDOR", 2) }
                                << qint64(302);
    QTest::newRow("top-up counts as new")
        << QList<QJsonObject> { o("404", "TOPUP-PENDING", 1), o("403", "ACCEPTED", 2), o("402", "READY", 3) }
        << qint64(403);
    // 2^53 + 1, which would come back as another number if the id went through a double, and cut
    // short if it went through 32 bits.
    QTest::newRow("beyond 32 bits") << QList<QJsonObject> { o("9007199254740993", "ACCEPTED", 1) }
                                    << qint64(9007199254740993LL);
    // Twenty nines exceed a 64-bit integer. The id cannot be given as a number, so it reads as 0,
    // like an empty queue.
    QTest::newRow("beyond 64 bits reads 0")
        << QList<QJsonObject> { o("99999999999999999999", "ACCEPTED", 1) } << qint64(0);
    QTest::newRow("other characters read 0") << QList<QJsonObject> { o("12a", "ACCEPTED", 1) } << qint64(0);
}

void TestOrdersList::newestOrderId()
{
    QFETCH(QList<QJsonObject>, orders);
    QFETCH(qint64, expected);
    merge(orders);
    QCOMPARE(list->getNewestOrderId(), expected);
}

void TestOrdersList::selectionFollowsNewOrders()
{
    EventRecorder selected(list.get(), { NewOrderSelectedEvent::NEW_ORDER_SELECTED_EVENT });
    // The first order is shown as selected without an event, so a listener cannot count on hearing
    // of it.
    merge({ order("1", "PENDING", 0) });
    QVERIFY(selected.seen.isEmpty());
    QCOMPARE(list->selectedId(), "1");

    // The selected order is still new: a later one does not take the selection.
    platform->scheduler.advance(10'000);
    merge({ order("2", "PENDING", 0) });
    QVERIFY(selected.seen.isEmpty());
    QCOMPARE(list->selectedOrder()->so_id(), "1");

    // Once the selection is no longer new, the next new order takes it, with the event.
    merge({ order("1", "ACCEPTED", 10) });
    platform->scheduler.advance(10'000);
    merge({ order("3", "PENDING", 0) });
    QCOMPARE(selected.seen, QStringList { "newOrderSelectedEvent" });
    QCOMPARE(selected.events.at(0)->as<NewOrderSelectedEvent>()->orderPresenter,
        list->getPresenterForOrderId("3"));
    QCOMPARE(list->selectedId(), "3");
    QCOMPARE(list->previouslySelectedId(), "1");
    QCOMPARE(list->previouslySelectedOrder()->so_id(), "1");

    // Selecting the order that is already selected sends no second event.
    list->setSelectedOrder(list->getPresenterForOrderId("3"));
    QCOMPARE(selected.seen.size(), 1);
}

void TestOrdersList::selectionNavigation()
{
    QCOMPARE(list->getSelectedOrderPositionLabel(), "0/0");
    QVERIFY(!list->hasPreviousOrderAvailable());
    QVERIFY(!list->hasNextOrderAvailable());

    merge({ order("1", "ACCEPTED", 30), order("2", "ACCEPTED", 20), order("3", "ACCEPTED", 10) });
    EventRecorder selected(list.get(), { NewOrderSelectedEvent::NEW_ORDER_SELECTED_EVENT });
    QCOMPARE(queueIds(), (QStringList { "3", "2", "1" }));
    // No order has been chosen yet, and the first of the queue counts as the selected one.
    // Positions start at 1 and go from youngest to oldest.
    QCOMPARE(list->getSelectedOrderPositionLabel(), "1/3");
    QVERIFY(!list->hasPreviousOrderAvailable());
    QVERIFY(list->hasNextOrderAvailable());

    list->selectNextOrder(false);
    QCOMPARE(selected.seen.size(), 1);
    // The argument set to true moves the selection silently: the event count stays at 1 while the
    // selection goes from 2 to 1.
    list->selectNextOrder(true);
    QCOMPARE(selected.seen.size(), 1);
    QCOMPARE(list->selectedId(), "1");
    QCOMPARE(list->previouslySelectedId(), "2");
    QCOMPARE(list->getSelectedOrderPositionLabel(), "3/3");
    QVERIFY(!list->hasNextOrderAvailable());
    // At the end of the queue the call changes nothing and sends nothing. The count of 2 below is
    // made up of the first step and the step back.
    list->selectNextOrder(false);
    QCOMPARE(list->selectedId(), "1");
    list->selectPreviousOrder(false);
    QCOMPARE(list->selectedId(), "2");
    QCOMPARE(selected.seen.size(), 2);

    // An id that is not queued is accepted, and the selected order then falls back to the first of
    // the queue, which is 3.
    list->setSelectedId("nope");
    QCOMPARE(list->previouslySelectedId(), "2");
    QCOMPARE(list->selectedOrder()->so_id(), "3");
}

void TestOrdersList::actionAnswersReachTheirOrder()
{
    merge({ order("1", "PENDING", 0) });
    ActionResponseModel unknown;
    unknown.status = "SUCCESS";
    unknown.so_id = "999";
    QTest::ignoreMessage(QtDebugMsg, "sending response notice to order 999");
    // An answer for an unknown id is logged and otherwise has no effect on the orders in the
    // queue.
    list->sendOrderActionResponseNotice(unknown);
    QCOMPARE(list->getPresenterForOrderId("1")->status(), "PENDING");
    QVERIFY(list->containsNewOrder());
}

void TestOrdersList::connectionNoticesReachNewOrdersOnly()
{
    merge({ order("1", "PENDING", 0), order("2", "ACCEPTED", 0), order("3", "TOPUP-PENDING", 0) });
    EventRecorder a(
        list->getPresenterForOrderId("1"), { "connectionLostEvent", "connectionSuccessfulEvent" });
    EventRecorder b(
        list->getPresenterForOrderId("2"), { "connectionLostEvent", "connectionSuccessfulEvent" });
    // Top-ups hear the notices as well, although they are not listed among the new orders. Only
    // the accepted order 2 is left out.
    EventRecorder c(
        list->getPresenterForOrderId("3"), { "connectionLostEvent", "connectionSuccessfulEvent" });
    list->sendDisconnectNotice(Event("connectionLostEvent"));
    list->sendConnectSuccessNotice(Event("connectionSuccessfulEvent"));
    QCOMPARE(a.seen, (QStringList { "connectionLostEvent", "connectionSuccessfulEvent" }));
    QVERIFY(b.seen.isEmpty());
    QCOMPARE(c.seen.size(), 2);
}

// The header's counts: new orders waiting for staff, and accepted orders not yet ready,
// whether the status comes from a poll, from an action's answer or from the queue emptying.
void TestOrdersList::countsFollowEveryWayAStatusChanges()
{
    // One order of each kind, with different ages so that the rows are fixed: 5, 4, 3, 2, 1 from
    // the top.
    merge({ order("1", "PENDING", 40), order("2", "ACCEPTED", 30), order("3", "READY", 20),
        order("4", "TOPUP-PENDING", 10), order("5", "PENDING", 0) });
    QCOMPARE(modelIds(), (QStringList { "5", "4", "3", "2", "1" }));
    QCOMPARE(list->newOrderCount(), 2);
    QCOMPARE(list->kitchenOrderCount(), 1);
    // Above a view scrolled down to a row: the new orders before it, top-ups not counted.
    QCOMPARE(list->newOrdersAbove(0), 0);
    // The argument is a row, and the rows before it are looked at. Row 1 has order 5 above it, row
    // 4 still only that one, and row 5 takes in order 1 as well. A row past the end counts the
    // whole list.
    QCOMPARE(list->newOrdersAbove(1), 1);
    QCOMPARE(list->newOrdersAbove(4), 1);
    QCOMPARE(list->newOrdersAbove(5), 2);
    QCOMPARE(list->newOrdersAbove(99), 2);

    QSignalSpy kitchen(list.get(), &OrdersListPresenter::kitchenOrderCountChanged);
    OrderPresenter *first = list->getPresenterForOrderId("1");
    first->sendOrderAccept(10);
    // Answered by staff: no longer new, though the kitchen has it only once the service agrees.
    QCOMPARE(list->newOrdersAbove(5), 1);
    QCOMPARE(list->kitchenOrderCount(), 1);
    ActionResponseModel ok;
    ok.status = "SUCCESS";
    ok.so_id = "1";
    list->sendOrderActionResponseNotice(ok);
    // The answer turns order 1 into an accepted one: with order 2 that makes two, announced by a
    // single signal.
    QCOMPARE(list->kitchenOrderCount(), 2);
    QCOMPARE(kitchen.count(), 1);

    // Orders the poll leaves out keep their status, so only order 2 leaves the count.
    merge({ order("2", "READY", 40) });
    QCOMPARE(list->kitchenOrderCount(), 1);
    first->sendOrderReady();
    // The same answer is used twice. It carries no action, so its meaning comes from the last
    // request: first the accept, now the ready.
    list->sendOrderActionResponseNotice(ok);
    QCOMPARE(list->kitchenOrderCount(), 0);
    // One signal for each change of the count: 1 to 2, 2 to 1 and 1 to 0.
    QCOMPARE(kitchen.count(), 3);

    merge({ order("6", "ACCEPTED", 0) });
    QCOMPARE(list->kitchenOrderCount(), 1);
    // Order 6 is still accepted here, so the count has to be brought down by the clearing itself.
    list->clear();
    QCOMPARE(list->kitchenOrderCount(), 0);
    QCOMPARE(list->newOrdersAbove(5), 0);
}

void TestOrdersList::clearEmptiesTheQueue()
{
    merge({ order("1", "PENDING", 0), order("2", "PENDING", 5) });
    list->setSelectedOrder(list->getPresenterForOrderId("2"));
    QSignalSpy reset(list->ordersList(), &QAbstractItemModel::modelReset);
    list->clear();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(list->ordersList()->rowCount(), 0);
    QCOMPARE(list->getSelectedOrderPositionLabel(), "0/0");
    QVERIFY(!list->containsNewOrder());
    QCOMPARE(list->getNewestOrderId(), 0);
    // The chosen id outlives the queue, so an order that comes back is selected again, as the last
    // check shows.
    QCOMPARE(list->selectedId(), "2");

    // Seen again for the first time, with a receipt time computed anew.
    platform->scheduler.advance(1'000);
    merge({ order("2", "PENDING", 7) });
    // Now minus the reported 7 s. A receipt time kept from before the clear would be 6 s earlier
    // than that difference allows for a 5 s age first seen one second ago.
    QCOMPARE(list->getOrderForOrderId("2")->recv_timestamp_millis, Clock::now() - 7'000);
    QCOMPARE(newIds(), QStringList { "2" });
    QCOMPARE(list->selectedOrder()->so_id(), "2");
}

void TestOrdersList::listChangesAreHeldUntilTheEndOfAMerge()
{
    QAbstractItemModel *model = list->ordersList();
    StructureChanges structure(model);
    DataChanges data(model);

    const auto records = OrderModel::fromJSON(
        R"({"order": [{"so_id": "1", "status": "PENDING"}, {"so_id": "2", "status": "PENDING"}]})");
    list->beginOrderUpdates();
    for (const OrderModelPtr &r : *records)
        list->addOrder(r);
    // Both orders have been added, but the model still shows none. Views are spared the
    // half-merged states.
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(structure.seen.isEmpty());
    list->endOrderUpdates();
    // Two neighbouring rows come as one insert, and a new row needs no dataChanged on top.
    QCOMPARE(structure.seen, QStringList { "insert 0-1" });
    QVERIFY(data.seen.isEmpty());
    QCOMPARE(model->rowCount(), 2);
}

void TestOrdersList::addedOrdersAreInsertedWhereTheyBelong()
{
    merge({ order("1", "PENDING", 30), order("2", "PENDING", 10) });
    QAbstractItemModel *model = list->ordersList();
    // A persistent index follows its row through inserts. A reset or a wrong insert position would
    // show up in it.
    const QPersistentModelIndex two = model->index(rowOf("2"), 0);
    StructureChanges structure(model);
    platform->scheduler.advance(10'000);
    // Two new orders at the top, and one whose service age puts it between the old two.
    merge({ order("1", "PENDING", 40), order("2", "PENDING", 20), order("3", "PENDING", 0),
        order("4", "PENDING", 0), order("5", "PENDING", 25) });
    // Orders 3 and 4 tie at age 0, and the higher id goes first. Order 5 at 25 s falls between
    // order 2 at 20 s and order 1 at 40 s.
    QCOMPARE(modelIds(), (QStringList { "4", "3", "2", "5", "1" }));
    QCOMPARE(modelIds(), queueIds());
    // The second insert is counted with the first already in place: order 5 ends up in row 3,
    // below 4, 3 and 2.
    QCOMPARE(structure.seen, (QStringList { "insert 0-1", "insert 3-3" }));
    QCOMPARE(two.row(), 2);
}

void TestOrdersList::fieldChangesNameTheirRoles()
{
    // All ages are equal, so the rows follow the ids downwards: 3, 2, 1. The test still asks rowOf
    // for the rows it needs.
    merge({ order("1", "PENDING", 0), order("2", "PENDING", 0), order("3", "PENDING", 0) });
    QAbstractItemModel *model = list->ordersList();
    StructureChanges structure(model);
    DataChanges data(model);
    // Same moment, so no age moves on the clock: only the fields the payload changed are
    // announced (the age text of an order the service reports answered is taken over from it).
    merge({ order("1", "PENDING", 0, "Tea"), order("2", "ACCEPTED", 0), order("3", "PENDING", 0) });
    QVERIFY(structure.seen.isEmpty());
    const int one = rowOf("1");
    const int two = rowOf("2");
    // One entry for each role and row. Order 3 came in unchanged and has none, and order 1
    // announces its products alone.
    QCOMPARE(data.seen,
        (QStringList { QStringLiteral("%1-%1:age_human").arg(two),
            QStringLiteral("%1-%1:displayState").arg(two), QStringLiteral("%1-%1:status").arg(two),
            QStringLiteral("%1-%1:products").arg(one) }));
    const QModelIndex row = model->index(two, 0);
    QCOMPARE(row.data(model->roleNames().key("status")).toString(), "ACCEPTED");
    QCOMPARE(row.data(model->roleNames().key("displayState")).toString(), "accepted");

    // Outside a merge a change is announced at once.
    data.seen.clear();
    OrderPresenter *three = list->getPresenterForOrderId("3");
    three->sendOrderAccept(5);
    ActionResponseModel ok;
    ok.status = "SUCCESS";
    ok.so_id = "3";
    list->sendOrderActionResponseNotice(ok);
    const int r3 = rowOf("3");
    // Here the status comes before the display state, the other way round from the merge above.
    // The comparison depends on that sequence.
    QCOMPARE(data.seen,
        (QStringList {
            QStringLiteral("%1-%1:status").arg(r3), QStringLiteral("%1-%1:displayState").arg(r3) }));
}

void TestOrdersList::tiedAgesKeepAStableTotalOrder()
{
    // Same service age in the same payload: receipt times tie and the id decides.
    merge({ order("7", "PENDING", 10), order("12", "PENDING", 10), order("9", "PENDING", 10) });
    const QStringList first = queueIds();
    // The ids are compared as numbers, the highest first. Compared as text, 12 would come last.
    QCOMPARE(first, (QStringList { "12", "9", "7" }));
    StructureChanges structure(list->ordersList());
    for (int poll = 0; poll < 5; ++poll) {
        platform->scheduler.advance(10'000);
        // The payload lists the orders in another sequence each time from the first one. Neither
        // the queue nor the model may follow it, or rows would jump at each poll.
        merge({ order("9", "PENDING", 0), order("7", "PENDING", 0), order("12", "PENDING", 0) });
        QCOMPARE(queueIds(), first);
        QCOMPARE(modelIds(), first);
    }
    QVERIFY(structure.seen.isEmpty());
}

void TestOrdersList::tiedReceiptsFallBackToTheIdText_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("queue");
    // Ids that are not numbers are ordered by their text, from the highest down.
    QTest::newRow("no numbers") << QStringList { "B7", "A9", "C1" } << QStringList { "C1", "B7", "A9" };
    QTest::newRow("numbers first") << QStringList { "A1", "5", "B2" } << QStringList { "5", "B2", "A1" };
    // All three read as the number 7, so the text decides: "7" is above "07" and "07" above "007".
    // Without this step the order would be left open.
    QTest::newRow("one number, three texts")
        << QStringList { "007", "7", "07" } << QStringList { "7", "07", "007" };
    // Neither the twenty nines nor -6 counts as a number here, so both come after 5. Between them
    // the text decides, and '9' is above '-'.
    QTest::newRow("past 64 bits") << QStringList { "99999999999999999999", "5", "-6" }
                                  << QStringList { "5", "99999999999999999999", "-6" };
}

void TestOrdersList::tiedReceiptsFallBackToTheIdText()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, queue);
    QList<QJsonObject> orders;
    for (const QString &id : ids)
        orders.append(order(id, "ACCEPTED", 10));
    merge(orders);
    QCOMPARE(queueIds(), queue);
    QCOMPARE(modelIds(), queue);
}

void TestOrdersList::renamedOrderSortsByItsNewId()
{
    merge({ order("7", "ACCEPTED", 10), order("12", "ACCEPTED", 10), order("9", "ACCEPTED", 10) });
    // The sort must use the id as it is now. By its old id 7 the order would be last, by 30 it is
    // first.
    list->getPresenterForOrderId("7")->setSo_id("30");
    merge({});
    QCOMPARE(queueIds(), (QStringList { "30", "12", "9" }));
}

void TestOrdersList::reorderIsAMoveOfTheOrderThatChangedPlace()
{
    merge({ order("1", "ACCEPTED", 40), order("2", "ACCEPTED", 30), order("3", "ACCEPTED", 20),
        order("4", "ACCEPTED", 10) });
    QCOMPARE(queueIds(), (QStringList { "4", "3", "2", "1" }));
    QAbstractItemModel *model = list->ordersList();
    // Taken before the move, so that they show whether views keep hold of the same orders and not
    // of the same rows.
    const QPersistentModelIndex tracked = model->index(0, 0); // order 4
    const QPersistentModelIndex other = model->index(1, 0); // order 3
    StructureChanges structure(model);
    // Order 4 now counts as received before all others.
    list->getOrderForOrderId("4")->recv_timestamp_millis -= 100'000;
    merge({});
    QCOMPARE(queueIds(), (QStringList { "3", "2", "1", "4" }));
    QCOMPARE(modelIds(), queueIds());
    // One move for the one order that changed place, not a reset or three moves of the others.
    QCOMPARE(structure.seen, QStringList { "move 0-0 before 4" });
    QCOMPARE(tracked.row(), 3);
    QCOMPARE(other.row(), 0);

    // And back up again, past two others.
    list->getOrderForOrderId("4")->recv_timestamp_millis += 85'000;
    merge({});
    QCOMPARE(modelIds(), (QStringList { "3", "4", "2", "1" }));
    QCOMPARE(structure.seen.last(), "move 3-3 before 1");
    QCOMPARE(tracked.row(), 1);
}

void TestOrdersList::oneDisplayTimerAdvancesAgesBetweenPolls()
{
    QList<QJsonObject> many;
    // Ages 0 to 49 in steps of one second, so the row of an order equals its age at the start.
    for (int i = 0; i < 50; ++i)
        many.append(order(QString::number(1000 + i), "PENDING", i));
    merge(many);
    // One timer for fifty orders: the list owns the tick, and the orders do not arm their own.
    QCOMPARE(platform->scheduler.armedTimers(), 1);

    OrderPresenter *youngest = list->getPresenterForOrderId("1000");
    EventRecorder rec(youngest,
        { OrderPresenter::TIMER_EVENT, TimerAlertEvent::ORDER_ATTENTION_EVENT,
            TimerAlertEvent::ORDER_URGENT_EVENT });
    DataChanges data(list->ordersList());
    StructureChanges structure(list->ordersList());
    platform->scheduler.advance(OrderPresenter::DISPLAY_UPDATE_INTERVAL);
    QCOMPARE(youngest->age(), 5);
    QCOMPARE(youngest->age_human(), "00:00:05");
    QCOMPARE(rec.seen, QStringList { "timer" });
    // One notification of the age roles for the whole list; the orders that just crossed into
    // amber get their own display-state notification.
    QCOMPARE(data.seen, (QStringList { "0-49:age,age_human", "25-29:displayState" }));
    QVERIFY(structure.seen.isEmpty());

    // Brings the total to 100 s, which is 20 ticks of 5 s. The two alerts each come once, although
    // many ticks follow the first limit.
    platform->scheduler.advance(100'000 - 5'000);
    QCOMPARE(youngest->age(), 100);
    QCOMPARE(youngest->getOrderStatus(), "danger");
    QCOMPARE(rec.seen.count("orderAttentionEvent"), 1);
    QCOMPARE(rec.seen.count("orderUrgentEvent"), 1);
    QCOMPARE(rec.seen.indexOf("orderAttentionEvent"), 5); // at the 30 s tick, after five "timer"s
    QCOMPARE(rec.seen.count("timer"), 20);

    list->clear();
    // An empty queue must not leave the timer running.
    QCOMPARE(platform->scheduler.armedTimers(), 0);
}

void TestOrdersList::agesStayRightPastTwoToThe31Milliseconds()
{
    // Starts 3 s short of 2^31 milliseconds, so the 10 s step crosses the limit. A time held in a
    // signed 32-bit integer would wrap there and upset the age of 25 + 10 seconds.
    platform->scheduler.setNow((qint64(1) << 31) - 3'000);
    merge({ order("1", "PENDING", 25) });
    platform->scheduler.advance(10'000);
    merge({ order("1", "PENDING", 35) });
    QVERIFY(Clock::now() > (qint64(1) << 31));
    OrderPresenter *p = list->getPresenterForOrderId("1");
    QCOMPARE(p->age(), 35);
    QCOMPARE(p->age_human(), "00:00:35");
    QCOMPARE(p->getOrderStatus(), "warning");
}

// No GUI application is created; the item model needs only QtCore.
QTEST_GUILESS_MAIN(TestOrdersList)
#include "tst_orderslist.moc"
