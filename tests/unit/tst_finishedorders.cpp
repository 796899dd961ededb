// Finished orders leaving the queue: the grace period in virtual time, the removal as the list
// model tells it, what holds an order back, what the queue remembers of one that left, and the
// poll's order id as if the orders had stayed.

#include "Clock.h"
#include "TestPlatform.h"
#include "presenter/OrdersListPresenter.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr qint64 MINUTE = 60 * 1000;

// One order as the service lists it. The age is in seconds and is taken back from the present to
// get the time of receipt, so a larger age puts the order further down the queue. With ready set,
// an ACCEPTED order counts as finished.
QJsonObject order(const QString &id, const QString &status, int age = 0, bool ready = false)
{
    return { { "so_id", id }, { "customer_name", "Ann" }, { "status", status }, { "age", age },
        { "is_ready", ready }, { "items", QJsonArray { QJsonObject { { "product", "Latte" } } } } };
}

// Feeds the queue as a poll does: the orders go through the real JSON parser and are added between
// one begin and end. An order left out of the list stays in the queue. A failed QVERIFY returns
// from this helper only, which is why it has to return void.
void merge(OrdersListPresenter &list, const QList<QJsonObject> &orders)
{
    QJsonArray array;
    for (const QJsonObject &o : orders)
        array.append(o);
    const auto records
        = OrderModel::fromJSON(QString::fromUtf8(QJsonDocument(QJsonObject { { "order", array } }).toJson()));
    QVERIFY(records);
    list.beginOrderUpdates();
    for (const OrderModelPtr &r : *records)
        list.addOrder(r);
    list.endOrderUpdates();
}

void answer(OrdersListPresenter &list, const QString &id, const QString &status = "SUCCESS")
{
    ActionResponseModel response;
    response.status = status;
    response.so_id = id;
    list.sendOrderActionResponseNotice(response);
}

QStringList ids(const OrdersListPresenter &list)
{
    QStringList result;
    for (const OrderPresenter *p : list.orders())
        result.append(p->so_id());
    return result;
}

// Every structural change of a model, by name.
struct Structure
{
    // Records from here on, so make it after the setup merges if their inserts are not to be seen.
    // Removing only the top row gives "remove 0-0".
    explicit Structure(QAbstractItemModel *model)
    {
        QObject::connect(
            model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex &, int first, int last) {
                seen << QStringLiteral("remove %1-%2").arg(first).arg(last);
            });
        QObject::connect(
            model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int first, int last) {
                seen << QStringLiteral("insert %1-%2").arg(first).arg(last);
            });
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { seen << QStringLiteral("reset"); });
    }
    QStringList seen;
};

} // namespace

// Each test drives a real queue in virtual time: it merges what the service would report, advances
// the scheduler, and looks at the rows, signals and counts that result. Removal waits for a
// periodic check, so time has to pass even with a grace period of zero.
class TestFinishedOrders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false")); }
    void init();
    void cleanup();

    void finishedOrderLeavesAfterTheGracePeriod_data();
    void finishedOrderLeavesAfterTheGracePeriod();
    void gracePeriodFollowsTheSetting_data();
    void gracePeriodFollowsTheSetting();
    void waitingActionAndSelectionHoldAnOrder();
    void progressTimesAreTheOnesSeenHere();
    void forgottenOrderStaysOrComesBack_data();
    void forgottenOrderStaysOrComesBack();
    void pollAsksAsIfTheOrdersWereStillQueued();
    void clearForgetsTheRememberedOrders();

private:
    // A pending order "1" that staff accepted and marked ready here, both answered.
    void readyLocally(const QString &id);
    // Keeps the selection on an order of its own, so that it holds none of the test's: a new
    // order takes the selection from one that is not new, so call it again after one comes.
    void selectKeeper();

    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<OrdersListPresenter> list;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// Qt Test runs this before each test and each data row, so no queue or clock carries over. The
// platform comes first, as the queue made after it lives in its virtual time. Starting at one hour
// keeps times of receipt above zero: order 900, 600 seconds old, was received at 3,000,000 ms.
void TestFinishedOrders::init()
{
    platform = std::make_unique<TestPlatform>();
    platform->scheduler.setNow(3'600'000);
    list = std::make_unique<OrdersListPresenter>();
    tester = std::make_unique<QAbstractItemModelTester>(
        list->ordersList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// The tester goes before the model it watches, and the platform last, because the queue runs on
// its time.
void TestFinishedOrders::cleanup()
{
    tester.reset();
    list.reset();
    platform.reset();
}

// The keeper is merged once, and later calls only move the selection back. It is accepted, not
// finished, so it stays, and its age of 600 seconds keeps it below the tests' own orders, which is
// why those are expected at row 0.
void TestFinishedOrders::selectKeeper()
{
    if (!list->getPresenterForOrderId("900"))
        merge(*list, { order("900", "ACCEPTED", 600) });
    list->setSelectedId("900");
}

// The order must be in the queue already. Both actions are answered, so none is left waiting to
// hold the order back, and READY is reached here before the service has reported it.
void TestFinishedOrders::readyLocally(const QString &id)
{
    OrderPresenter *p = list->getPresenterForOrderId(id);
    p->sendOrderAccept(5);
    answer(*list, id);
    p->sendOrderReady();
    answer(*list, id);
    QCOMPARE(p->status(), "READY");
}

void TestFinishedOrders::finishedOrderLeavesAfterTheGracePeriod_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QJsonObject>("report");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("ready") << "PENDING" << order("1", "READY") << true;
    QTest::newRow("readied elsewhere") << "PENDING" << order("1", "ACCEPTED", 0, true) << true;
    QTest::newRow("rejected") << "PENDING" << order("1", "REJECTED-VENDOR") << true;
    QTest::newRow("expired") << "PENDING" << order("1", "REJECTED-TIMEOUT") << true;
    QTest::newRow("cash confirmed") << "TOPUP-PENDING" << order("1", "PAYMENT-RECEIVED") << true;
    QTest::newRow("accepted") << "PENDING" << order("1", "ACCEPTED") << false;
}

// The grace period isn't set here, so the queue's default of two minutes applies. An order
// finished at time 0 is still listed at 119,000 ms and gone at 120,000 ms.
void TestFinishedOrders::finishedOrderLeavesAfterTheGracePeriod()
{
    QFETCH(QString, first);
    QFETCH(QJsonObject, report);
    QFETCH(bool, leaves);
    selectKeeper();
    merge(*list, { order("1", first) });
    selectKeeper();
    Structure structure(list->ordersList());
    QSignalSpy done(list.get(), &OrdersListPresenter::orderDone);
    merge(*list, { report });
    QCOMPARE(OrdersListPresenter::isFinished(*list->getOrderForOrderId("1")), leaves);

    platform->scheduler.advance(2 * MINUTE - 1000);
    QCOMPARE(ids(*list), (QStringList { "1", "900" }));
    QCOMPARE(done.count(), 0);

    platform->scheduler.advance(1000);
    QCOMPARE(done.count(), leaves ? 1 : 0);
    QCOMPARE(ids(*list), leaves ? QStringList({ "900" }) : QStringList({ "1", "900" }));
    QCOMPARE(structure.seen, leaves ? QStringList({ "remove 0-0" }) : QStringList());
    QCOMPARE(list->isForgotten("1"), leaves);
    // Still counted as queued, for the poll.
    QCOMPARE(list->getNumberOfOrderItems(), 2);
    QCOMPARE(list->liveOrderCount(), leaves ? 1 : 2);
    // The signal's presenter is read after its row has gone, so the queue has to keep it alive
    // past the removal.
    if (leaves)
        QCOMPARE(done.first().first().value<OrderPresenter *>()->so_id(), "1");
}

void TestFinishedOrders::gracePeriodFollowsTheSetting_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<qint64>("stillThere");
    QTest::addColumn<qint64>("gone");
    // Even without a grace period the order stays through the merge and leaves at a check after
    // it. The casts are needed because Qt Test wants each value in its column's exact type.
    QTest::newRow("none") << 0 << qint64(0) << qint64(OrdersListPresenter::DONE_CHECK_INTERVAL);
    QTest::newRow("two") << 2 << 2 * MINUTE - 1 << 2 * MINUTE;
    QTest::newRow("thirty") << 30 << 30 * MINUTE - 1 << 30 * MINUTE;
    // Settings above thirty minutes count as thirty: 45 still ends at 1,800,000 ms.
    QTest::newRow("beyond thirty") << 45 << 30 * MINUTE - 1 << 30 * MINUTE;
}

// Looks just before the grace period ends, then again one check interval less 1 ms after its end.
// That stretch holds one check whatever its phase, so the result doesn't depend on when the checks
// began.
void TestFinishedOrders::gracePeriodFollowsTheSetting()
{
    QFETCH(int, minutes);
    QFETCH(qint64, stillThere);
    QFETCH(qint64, gone);
    list->setDoneGraceMinutes(minutes);
    selectKeeper();
    merge(*list, { order("1", "PENDING") });
    selectKeeper();
    merge(*list, { order("1", "REJECTED-VENDOR") });
    const qint64 finished = Clock::now();
    platform->scheduler.advance(stillThere);
    QVERIFY(list->getPresenterForOrderId("1"));
    // Whole seconds of the check, from the moment it finished.
    platform->scheduler.advance(gone - stillThere + OrdersListPresenter::DONE_CHECK_INTERVAL - 1);
    QVERIFY2(!list->getPresenterForOrderId("1"), qPrintable(QString::number(Clock::now() - finished)));
}

// With no grace period, only the unanswered ready action holds order 1 and only the selection
// holds order 2. Five minutes of checks take neither; once the answer is in and the selection
// moves to 900, one check takes both.
void TestFinishedOrders::waitingActionAndSelectionHoldAnOrder()
{
    list->setDoneGraceMinutes(0);
    selectKeeper();
    merge(*list, { order("1", "PENDING"), order("2", "PENDING") });
    OrderPresenter *one = list->getPresenterForOrderId("1");
    one->sendOrderAccept(5);
    answer(*list, "1");
    // Staff tap ready; before its answer the service reports the order readied.
    one->sendOrderReady();
    merge(*list, { order("1", "ACCEPTED", 0, true), order("2", "REJECTED-VENDOR") });
    QVERIFY(one->isProcessingAction());
    list->setSelectedId("2");
    platform->scheduler.advance(5 * MINUTE);
    QCOMPARE(ids(*list), (QStringList { "2", "1", "900" }));

    answer(*list, "1");
    list->setSelectedId("900");
    platform->scheduler.advance(OrdersListPresenter::DONE_CHECK_INTERVAL);
    QCOMPARE(ids(*list), (QStringList { "900" }));
}

// Order 1 is tapped at 12,000 ms after the start and answered by the service at 15,000; answeredAt
// must be the tap. Five minutes later the report makes it ready and finished at 315,000. The
// 30-minute grace keeps both orders listed, so their presenters can still be looked up.
void TestFinishedOrders::progressTimesAreTheOnesSeenHere()
{
    list->setDoneGraceMinutes(30);
    const qint64 start = Clock::now();
    merge(*list, { order("1", "PENDING"), order("2", "READY") });
    platform->scheduler.advance(12'000);
    list->getPresenterForOrderId("1")->sendOrderAccept(5);
    platform->scheduler.advance(3000); // the answer takes its time; staff answered at the tap
    answer(*list, "1");
    platform->scheduler.advance(5 * MINUTE);
    merge(*list, { order("1", "READY") });
    const OrdersListPresenter::OrderProgress seen = list->progressOf(list->getPresenterForOrderId("1"));
    QCOMPARE(seen.answeredAt, start + 12'000);
    QCOMPARE(seen.readyAt, start + 12'000 + 3000 + 5 * MINUTE);
    QCOMPARE(seen.finishedAt, seen.readyAt);
    // First seen ready: answered and readied out of sight, finished from here on.
    const OrdersListPresenter::OrderProgress first = list->progressOf(list->getPresenterForOrderId("2"));
    // -1 stands for a step that was not seen here. finishedAt has a time all the same, for the
    // grace period to count from.
    QCOMPARE(first.answeredAt, -1);
    QCOMPARE(first.readyAt, -1);
    QCOMPARE(first.finishedAt, start);
}

// An empty last column means that the order stays forgotten. After a local ready, PENDING is
// ignored as long as the service hasn't agreed; once it has reported READY, PENDING brings the
// order back. ACCEPTED without the ready flag brings it back on the first report.
void TestFinishedOrders::forgottenOrderStaysOrComesBack_data()
{
    QTest::addColumn<bool>("local");
    QTest::addColumn<QList<QJsonObject>>("reports");
    QTest::addColumn<QString>("back");
    const auto reports = [](std::initializer_list<QJsonObject> r) { return QList<QJsonObject>(r); };
    QTest::newRow("local ready, service still pending")
        << true << reports({ order("1", "PENDING"), order("1", "PENDING") }) << "";
    QTest::newRow("local ready, service agrees") << true << reports({ order("1", "READY") }) << "";
    QTest::newRow("local ready, service says accepted")
        << true << reports({ order("1", "ACCEPTED") }) << "ACCEPTED";
    QTest::newRow("local ready, service agrees, then pending")
        << true << reports({ order("1", "READY"), order("1", "PENDING") }) << "PENDING";
    QTest::newRow("reported ready, repeated")
        << false << reports({ order("1", "READY"), order("1", "READY") }) << "";
    QTest::newRow("reported ready, readied flag")
        << false << reports({ order("1", "ACCEPTED", 0, true) }) << "";
    QTest::newRow("reported ready, then pending") << false << reports({ order("1", "PENDING") }) << "PENDING";
    QTest::newRow("reported ready, then rejected")
        << false << reports({ order("1", "REJECTED-VENDOR") }) << "REJECTED-VENDOR";
}

// Lets the order leave, then feeds the reports one by one and checks whether a row returns. Order
// 1 is first seen at an age of 20 seconds but reported later with age 0, so an unchanged time of
// receipt can only be the remembered one.
void TestFinishedOrders::forgottenOrderStaysOrComesBack()
{
    QFETCH(bool, local);
    QFETCH(QList<QJsonObject>, reports);
    QFETCH(QString, back);
    list->setDoneGraceMinutes(0);
    selectKeeper();
    merge(*list, { order("1", "PENDING", 20) });
    selectKeeper();
    const qint64 received = list->getOrderForOrderId("1")->recv_timestamp_millis;
    if (local)
        readyLocally("1");
    else
        merge(*list, { order("1", "READY", 20) });
    platform->scheduler.advance(OrdersListPresenter::DONE_CHECK_INTERVAL);
    QVERIFY(list->isForgotten("1"));

    QSignalSpy newOrders(list.get(), &OrdersListPresenter::newOrdersChanged);
    Structure structure(list->ordersList());
    for (const QJsonObject &report : std::as_const(reports)) {
        platform->scheduler.advance(500);
        merge(*list, { report, order("900", "ACCEPTED", 600) });
    }
    OrderPresenter *p = list->getPresenterForOrderId("1");
    if (back.isEmpty()) {
        QVERIFY(!p);
        QVERIFY(structure.seen.isEmpty());
        return;
    }
    QVERIFY(p);
    QCOMPARE(p->order()->status(), back);
    // The order staff saw before, at its place by receipt: no alert, not waiting among the new.
    QCOMPARE(p->order()->recv_timestamp_millis, received);
    QVERIFY(!list->containsNewOrder());
    QCOMPARE(newOrders.count(), 0);
    QCOMPARE(structure.seen, (QStringList { "insert 0-0" }));
    QVERIFY(!list->isForgotten("1"));
    // The count includes forgotten orders, so it was 2 before the return as well; an order that
    // comes back must not be counted twice.
    QCOMPARE(list->getNumberOfOrderItems(), 2);
}

// The same day's merges into a queue that forgets at once and into one that keeps everything
// (its grace longer than the day): the poll's id and the queue's count agree after every step.
void TestFinishedOrders::pollAsksAsIfTheOrdersWereStillQueued()
{
    // Both queues run on the same virtual clock, so one advance moves them alike. The ten steps
    // take 100 seconds, well inside the 30 minutes of the keeping queue.
    OrdersListPresenter keeping;
    keeping.setDoneGraceMinutes(30);
    list->setDoneGraceMinutes(0);
    // Per step: the orders the service lists, as id and status.
    const QList<QList<QPair<int, QString>>> steps {
        { { 101, "PENDING" } },
        { { 101, "READY" }, { 102, "PENDING" } },
        { { 101, "READY" }, { 102, "PENDING" }, { 103, "REJECTED-VENDOR" } },
        { { 102, "ACCEPTED" }, { 103, "REJECTED-VENDOR" }, { 104, "PENDING" }, { 105, "PAYMENT-RECEIVED" } },
        { { 104, "PENDING" }, { 106, "READY" }, { 107, "PENDING" } },
        { { 104, "REJECTED-TIMEOUT" }, { 107, "PENDING" }, { 108, "READY" } },
        { { 107, "READY" }, { 108, "READY" }, { 109, "PENDING" } },
        { { 109, "PENDING" }, { 110, "REJECTED-VENDOR" } },
        { { 109, "READY" } },
        { { 111, "PENDING" } },
    };
    int removed = 0;
    for (qsizetype s = 0; s < steps.size(); ++s) {
        QList<QJsonObject> records;
        // Ages fall from 10 to 1 second while the clock gains 10 seconds a step, so each step's
        // orders are received after those of the step before.
        for (const auto &[id, status] : steps.at(s))
            records.append(order(QString::number(id), status, int(steps.size() - s)));
        merge(*list, records);
        merge(keeping, records);
        // Nothing selected holds an order back in either queue.
        list->setSelectedId("none");
        keeping.setSelectedId("none");
        const qint64 before = list->getNewestOrderId();
        QCOMPARE(before, keeping.getNewestOrderId());
        const int live = list->liveOrderCount();
        platform->scheduler.advance(10'000);
        removed += live - list->liveOrderCount();
        QCOMPARE(list->getNewestOrderId(), before);
        QCOMPARE(list->getNewestOrderId(), keeping.getNewestOrderId());
        QCOMPARE(list->getNumberOfOrderItems(), keeping.getNumberOfOrderItems());
    }
    QCOMPARE(keeping.liveOrderCount(), 11);
    // Nine of the eleven orders end up finished. The lower bound proves that rows did leave,
    // without which the two queues would agree for no reason.
    QVERIFY2(removed >= 7, qPrintable(QString::number(removed)));
}

// Order 2 is READY when first seen, so one check removes it. Clearing has to drop the remembered
// orders along with the rows: a remembered order 2 would swallow the same READY report and get no
// row.
void TestFinishedOrders::clearForgetsTheRememberedOrders()
{
    list->setDoneGraceMinutes(0);
    merge(*list, { order("1", "PENDING"), order("2", "READY") });
    list->setSelectedId("1");
    platform->scheduler.advance(OrdersListPresenter::DONE_CHECK_INTERVAL);
    QVERIFY(list->isForgotten("2"));
    list->clear();
    QCOMPARE(list->getNumberOfOrderItems(), 0);
    QCOMPARE(list->getNewestOrderId(), 0);
    // After a sign-out every order is seen afresh.
    merge(*list, { order("2", "READY") });
    QVERIFY(list->getPresenterForOrderId("2"));
}

QTEST_GUILESS_MAIN(TestFinishedOrders)
#include "tst_finishedorders.moc"
