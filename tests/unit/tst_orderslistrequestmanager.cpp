/*
 * Drives the polling manager by hand: a test starts the service, picks out open transfers by path
 * and method, answers or fails them, moves the virtual clock on and compares how many requests
 * went out and which events came back. Fixture holds all shared state: the platform with its
 * transport and scheduler, the captured log, the manager, and the lists its listener fills. Order
 * matters, because a tick sends nothing while an orders transfer is still open; tests therefore
 * end the current round before the next tick unless the skipped tick is the point. A round is one
 * orders request followed by one wait-time read, so many expected counts come in twos.
 */
#include "LogCapture.h"
#include "RuntimeConfig.h"
#include "TestPlatform.h"
#include "event/OrderServiceEvent.h"
#include "model/OrdersAnswerModel.h"
#include "service/OrdersListRequestManager.h"

#include <QTest>

// The orders polling in virtual time against the scripted transport: sign-in by the first
// answer, refusals, the connection-state table, the tick rule, open and closed periods,
// and the answers told apart by the request they answer.
namespace {

using Transfer = ScriptedHttpTransport::Transfer;
const QByteArray ORDERS = R"({"vendor_id":"v1","is_open":"true","order":[]})";
const QByteArray WAIT = R"({"waittime":12})";

// One manager wired to a scripted platform. The tests build their own, so request counts and
// events start from zero in each.
struct Fixture
{
    Fixture()
    {
        // The host has to be in place before startService(), which sends the first requests at
        // once.
        RuntimeConfig::setApiHost(QStringLiteral("api.test.example"));
        // The source is a callback, so a test can change newestId between ticks and see the new
        // value in the next orders path.
        manager.setNewestOrderIdSource([this] { return newestId; });
        // Listening to every type makes an exact comparison of events also prove that nothing else
        // was emitted.
        for (const QString &type : OrderServiceEvent::allTypes())
            manager.addEventListener(type, [this](const Event &e) {
                // events and data grow together, so data[i] is the text of events[i]. answers
                // grows only for events that carry a parsed model and has its own indexes.
                events.append(e.type());
                data.append(e.as<OrderServiceEvent>()->dataText());
                if (e.as<OrderServiceEvent>()->ordersAnswer)
                    answers.append(e.as<OrderServiceEvent>()->ordersAnswer);
            });
    }

    // Matches by prefix because the newest order's id may follow as a further path segment, as in
    // /1.0/orders/menu/0.
    static bool isOrders(const Transfer *t) { return t->request.url.path().startsWith("/1.0/orders/menu"); }
    static bool isWaitRead(const Transfer *t)
    {
        // Reading and changing the wait time share one path; only the method tells them apart.
        return t->request.url.path() == "/1.0/vendors/wait-time" && t->request.method == "GET";
    }
    static bool isWaitChange(const Transfer *t)
    {
        return t->request.url.path() == "/1.0/vendors/wait-time" && t->request.method == "POST";
    }
    // Returns the first open transfer that matches, or nullptr if there is none. Tests that use
    // the result directly rely on such a transfer being open.
    Transfer *open(bool (*which)(const Transfer *)) const
    {
        for (Transfer *t : platform.transport.open())
            if (which(t))
                return t;
        return nullptr;
    }
    // Counts matching transfers over the whole run, finished ones included, so the expected
    // numbers add up from startService() on.
    int sent(bool (*which)(const Transfer *)) const
    {
        int n = 0;
        for (const auto &t : platform.transport.transfers())
            n += t && which(t);
        return n;
    }
    // Answers every open poll transfer, the orders first.
    void answerAll(int status = 200, const QByteArray &orders = ORDERS, const QByteArray &wait = WAIT)
    {
        if (Transfer *t = open(isOrders))
            t->respond(status, orders);
        // Looked up only now, since answering the orders request runs the manager's handlers,
        // which may change what is open.
        if (Transfer *t = open(isWaitRead))
            t->respond(status, wait);
    }
    void failAll()
    {
        for (Transfer *t : platform.transport.open())
            t->failIo();
    }
    // The cast keeps both sides of QCOMPARE the same type, as the list's count is not an int in
    // every Qt version.
    int count(const QString &type) const { return int(events.count(type)); }
    // Moves the clock by one open-store interval. It need not land on a tick: from 9 s it goes to
    // 19 s and passes the tick at 10 s on the way.
    void tick() { platform.scheduler.advance(OrdersListRequestManager::ORDER_CHECK_INTERVAL_OPEN); }

    // Declared before the manager, so the platform exists when the manager is built and is
    // destroyed after it.
    TestPlatform platform;
    LogCapture log;
    QString newestId;
    OrdersListRequestManager manager { QStringLiteral("u"), QStringLiteral("p") };
    QStringList events;
    QStringList data;
    QList<std::shared_ptr<const OrdersAnswerModel>> answers;
};

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the test
// of the same name and is not run as a test itself.
class TestOrdersListRequestManager : public QObject
{
    Q_OBJECT
private slots:
    void startPollsAtOnceThenEveryTenSeconds();
    void ordersPathCarriesTheNewestOrder();
    void signInByTheFirstAnswer();
    void refusalEmitsAndPollingGoesOn_data();
    void refusalEmitsAndPollingGoesOn();
    void networkDownBeforeSignIn();
    void fifthCountedFailureInTheThirdTickLosesTheConnection_data();
    void fifthCountedFailureInTheThirdTickLosesTheConnection();
    void aSuccessBetweenFailuresResetsTheCount();
    void tickWhileOrdersOutstandingSendsNothing();
    void hungOrdersRequestTimesOutAndPollingGoesOn();
    void closingAndOpeningChangeThePeriod();
    void ordersAnswerThatIsNotAnObjectIsIgnored_data();
    void ordersAnswerThatIsNotAnObjectIsIgnored();
    void waitTimeChangeCountsButHandsNothingOn();
    void pendingOrdersRequestGoesOutAfterTheNextOutcome();
    void cancelEndsTheLastRequestUncounted();
    void aLaterPollSharesTheTextsOfEarlierOrders();
};

void TestOrdersListRequestManager::startPollsAtOnceThenEveryTenSeconds()
{
    Fixture f;
    f.manager.startService();
    QCOMPARE(f.sent(Fixture::isOrders), 1);
    QCOMPARE(f.sent(Fixture::isWaitRead), 1);
    QVERIFY(f.log.contains("Starting OrdersListRequestManager service..."));
    QVERIFY(f.log.contains("OrdersListRequestManager service started."));
    // Without these answers the tick at 10 s would find the orders request still out and skip.
    f.answerAll();
    // 9999 ms and then 1 ms pin the tick to exactly 10 s, neither earlier nor later.
    f.platform.scheduler.advance(9999);
    QCOMPARE(f.sent(Fixture::isOrders), 1);
    f.platform.scheduler.advance(1);
    QCOMPARE(f.sent(Fixture::isOrders), 2);
    QCOMPARE(f.sent(Fixture::isWaitRead), 2);

    f.answerAll();
    f.manager.stopService();
    QVERIFY(f.log.contains("Stopping OrdersListRequestManager service..."));
    QVERIFY(f.log.contains("OrdersListRequestManager service stopped."));
    // Sixty seconds also spans the longer closed-store period, so neither timer has survived the
    // stop.
    f.platform.scheduler.advance(60000);
    QCOMPARE(f.sent(Fixture::isOrders), 2);
}

void TestOrdersListRequestManager::ordersPathCarriesTheNewestOrder()
{
    Fixture f;
    f.manager.startService();
    QVERIFY(f.open(Fixture::isOrders)
                ->request.url.toString()
                .contains(QRegularExpression("/orders/menu\\?utcts=")));
    f.answerAll();
    // With no newest id the path ends at menu. The id "0" must still be added, so it may not be
    // taken for a missing one.
    f.newestId = QStringLiteral("0");
    f.tick();
    QVERIFY(f.open(Fixture::isOrders)->request.url.toString().contains("/orders/menu/0?utcts="));
}

void TestOrdersListRequestManager::signInByTheFirstAnswer()
{
    Fixture f;
    f.manager.startService();
    f.answerAll();
    // The sign-in event comes before the data of the same answer, and the wait-time answer that
    // follows does not sign in again.
    QCOMPARE(f.events,
        (QStringList {
            "connectionSuccessfulEvent", "orderDataRetrievedEvent", "waitTimeDataRetrievedEvent" }));
    QCOMPARE(f.data[1], QString::fromUtf8(ORDERS));
    QCOMPARE(f.data[2], QString::fromUtf8(WAIT));
    QVERIFY(f.manager.isConnected());
    QVERIFY(f.log.contains("Orders List request returned status 0"));

    f.tick();
    f.answerAll();
    QCOMPARE(f.count("connectionSuccessfulEvent"), 1);
    QCOMPARE(f.count("orderDataRetrievedEvent"), 2);
}

void TestOrdersListRequestManager::refusalEmitsAndPollingGoesOn_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("401") << 401;
    QTest::newRow("301") << 301;
}

void TestOrdersListRequestManager::refusalEmitsAndPollingGoesOn()
{
    QFETCH(int, status);
    Fixture f;
    f.manager.startService();
    f.answerAll(status);
    // Two events, as the orders request and the wait-time read are each refused.
    QCOMPARE(f.events, (QStringList { "loginUnsuccessfulEvent", "loginUnsuccessfulEvent" }));
    QVERIFY(!f.manager.isConnected());
    // Also after sign-in: a password changed at the service does not end polling.
    f.tick();
    QCOMPARE(f.sent(Fixture::isOrders), 2);
    f.answerAll();
    f.tick();
    f.answerAll(status);
    f.tick();
    // Four rounds: the start and three ticks. The first and third are refused with two events
    // each, which makes the four counted below, and no refusal counts as a lost connection.
    QCOMPARE(f.sent(Fixture::isOrders), 4);
    QCOMPARE(f.count("loginUnsuccessfulEvent"), 4);
    QCOMPARE(f.count("connectionLostEvent"), 0);
}

void TestOrdersListRequestManager::networkDownBeforeSignIn()
{
    Fixture f;
    // The responder fails every transfer, so no round stays open and no tick is skipped.
    f.platform.transport.setResponder([](Transfer &t) { t.failIo(); });
    f.manager.startService();
    f.platform.scheduler.advance(0);
    QCOMPARE(f.events, (QStringList { "noConnectionEvent", "noConnectionEvent" }));
    f.tick();
    f.tick();
    // Three rounds of two failures make six. Before sign-in each failure is reported at once, and
    // there is no connection to lose, so nothing else is emitted.
    QCOMPARE(f.count("noConnectionEvent"), 6);
    QCOMPARE(f.events.size(), 6);
    QCOMPARE(f.sent(Fixture::isOrders), 3);
}

void TestOrdersListRequestManager::fifthCountedFailureInTheThirdTickLosesTheConnection_data()
{
    QTest::addColumn<int>("how"); // 0 io, 1 500, 2 timeout, 3 security
    QTest::newRow("io failure") << 0;
    QTest::newRow("500") << 1;
    QTest::newRow("timeout") << 2;
    QTest::newRow("security failure") << 3;
}

void TestOrdersListRequestManager::fifthCountedFailureInTheThirdTickLosesTheConnection()
{
    QFETCH(int, how);
    Fixture f;
    f.manager.startService();
    f.answerAll();
    // Drops the sign-in events, so that the comparisons below see only what the failures cause.
    f.events.clear();
    auto failTick = [&] {
        f.tick();
        for (Transfer *t : f.platform.transport.open()) {
            if (how == 0)
                t->failIo();
            if (how == 1)
                t->respond(500, "oops");
            if (how == 3)
                t->failSecurity();
        }
    };
    if (how == 2) {
        // Rounds go out at 10, 30 and 50 s: a hung round makes the next tick skip, and
        // each request times out ten seconds after its own start.
        f.platform.scheduler.advance(50000);
        // The rounds of 10 s and 30 s have timed out at 20 s and 40 s, two requests each, which
        // gives a count of 4. The round of 50 s is still out.
        QCOMPARE(f.events.size(), 0);
        QCOMPARE(f.manager.disconnectCount(), 4);
        f.platform.scheduler.advance(10000);
        // At 60 s both requests of the third round time out. The first is the fifth failure and
        // loses the connection; the second then finds none and is reported as it would be before
        // sign-in.
        QCOMPARE(f.events, (QStringList { "connectionLostEvent", "noConnectionEvent" }));
        QCOMPARE(f.sent(Fixture::isOrders), 4);
    } else {
        failTick();
        failTick();
        // Two ticks with two failures each give 4, one short of the limit, so nothing is emitted
        // yet.
        QCOMPARE(f.events.size(), 0);
        failTick();
        QCOMPARE(f.events, (QStringList { "connectionLostEvent", "noConnectionEvent" }));
    }
    QVERIFY(!f.manager.isConnected());
    // An orders request left open here would make the next tick skip, and the reconnection below
    // would not happen.
    for (Transfer *t : f.platform.transport.open())
        t->failIo();
    f.tick();
    f.answerAll();
    // The list was cleared after the first sign-in, so this one event is the reconnection.
    QCOMPARE(f.count("connectionSuccessfulEvent"), 1);
    QCOMPARE(f.events.last(), QStringLiteral("waitTimeDataRetrievedEvent"));
}

void TestOrdersListRequestManager::aSuccessBetweenFailuresResetsTheCount()
{
    Fixture f;
    f.manager.startService();
    f.answerAll();
    f.tick();
    f.failAll(); // 2
    f.tick();
    f.failAll(); // 4
    f.tick();
    // The orders answer has to come first: with the count at 4, a failed wait-time read before it
    // would be the fifth failure and lose the connection.
    f.open(Fixture::isOrders)->respond(200, ORDERS); // back to 0
    f.open(Fixture::isWaitRead)->failIo(); // 1
    f.tick();
    f.failAll(); // 3
    QCOMPARE(f.count("connectionLostEvent"), 0);
    QCOMPARE(f.manager.disconnectCount(), 3);
}

void TestOrdersListRequestManager::tickWhileOrdersOutstandingSendsNothing()
{
    Fixture f;
    f.manager.startService();
    // Headers alone do not end the request; it counts as outstanding until its body is complete.
    f.open(Fixture::isOrders)->respondHeadersOnly(200); // answering, slowly
    f.open(Fixture::isWaitRead)->respond(200, WAIT);
    f.platform.scheduler.advance(9000);
    f.open(Fixture::isOrders)->completeBody(ORDERS);
    // The clock goes from 9 s to 19 s. The tick at 10 s finds the first answer complete and sends
    // the second request, which is due to time out at 20 s.
    f.tick();
    QCOMPARE(f.sent(Fixture::isOrders), 2);
    // The tick that finds the answer still coming skips; the deadline then ends it, at the
    // same moment, and the next tick polls again.
    f.open(Fixture::isOrders)->respondHeadersOnly(200);
    f.open(Fixture::isWaitRead)->respond(200, WAIT);
    f.tick();
    QCOMPARE(f.sent(Fixture::isOrders), 2);
    // Nothing is open at 29 s, so the tick skipped at 20 s sent no wait-time read either; one sent
    // then would still be waiting.
    QCOMPARE(f.platform.transport.open().size(), 0);
    f.tick();
    QCOMPARE(f.sent(Fixture::isOrders), 3);
}

void TestOrdersListRequestManager::hungOrdersRequestTimesOutAndPollingGoesOn()
{
    // The wait-time answer must not disarm the hung orders request's own timeout, or the
    // tick rule would stop polling for good.
    Fixture f;
    f.manager.startService();
    f.answerAll();
    f.platform.scheduler.advance(10000);
    f.open(Fixture::isWaitRead)->respond(200, WAIT); // the orders request hangs
    f.platform.scheduler.advance(10000); // this tick skips; then the request times out
    QCOMPARE(f.sent(Fixture::isOrders), 2);
    QCOMPARE(f.platform.transport.open().size(), 0);
    // Only the orders request failed. The wait-time answer came before the timeout, so it could
    // not reset this count.
    QCOMPARE(f.manager.disconnectCount(), 1);
    f.platform.scheduler.advance(10000);
    QCOMPARE(f.sent(Fixture::isOrders), 3);
    f.answerAll();
    // The first and third orders requests were answered; the second timed out and handed on
    // nothing.
    QCOMPARE(f.count("orderDataRetrievedEvent"), 2);
}

void TestOrdersListRequestManager::closingAndOpeningChangeThePeriod()
{
    Fixture f;
    f.manager.startService();
    f.answerAll();
    f.platform.scheduler.advance(3000);
    // The manager starts out as open, so this is a real change and restarts polling at once, at 3
    // s.
    f.manager.setIsOpen(false);
    QVERIFY(f.log.contains("store is now closed, changing order check interval to 60 seconds..."));
    QVERIFY(f.log.contains("timer reset."));
    QCOMPARE(f.sent(Fixture::isOrders), 2); // at once
    f.answerAll();
    // Runs to 62999 ms, one short of 60 s after closing. A leftover open-store timer would have
    // sent a request long before.
    f.platform.scheduler.advance(59999);
    QCOMPARE(f.sent(Fixture::isOrders), 2);
    f.platform.scheduler.advance(1);
    QCOMPARE(f.sent(Fixture::isOrders), 3);
    f.answerAll();

    f.manager.setIsOpen(false); // unchanged: nothing happens
    QCOMPARE(f.sent(Fixture::isOrders), 3);

    f.platform.scheduler.advance(5000);
    f.manager.setIsOpen(true);
    QVERIFY(f.log.contains("store is now open, changing order check interval to 10 seconds..."));
    QVERIFY(f.log.contains("timer reset"));
    QCOMPARE(f.sent(Fixture::isOrders), 4);
    f.answerAll();
    // The period counts from the reopening at 68 s, so the next round goes out at 78 s.
    f.platform.scheduler.advance(10000);
    QCOMPARE(f.sent(Fixture::isOrders), 5);
}

void TestOrdersListRequestManager::ordersAnswerThatIsNotAnObjectIsIgnored_data()
{
    // Three ways not to be an object: no JSON at all, a JSON array and a bare JSON string.
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("captive portal page") << QByteArray("<html><body>Sign in to the Wi-Fi</body></html>");
    QTest::newRow("list") << QByteArray("[]");
    QTest::newRow("text") << QByteArray("\"ok\"");
}

void TestOrdersListRequestManager::ordersAnswerThatIsNotAnObjectIsIgnored()
{
    QFETCH(QByteArray, body);
    Fixture f;
    f.manager.startService();
    f.open(Fixture::isOrders)->respond(200, body);
    // Status 200 alone does not sign in; an orders answer must hold an object before it has any
    // effect on events or connection.
    QCOMPARE(f.events, QStringList());
    QVERIFY(!f.manager.isConnected());
    f.open(Fixture::isWaitRead)->respond(200, body); // the wait-time read is handed on as it is
    f.tick();
    QCOMPARE(f.sent(Fixture::isOrders), 2); // polling goes on
}

void TestOrdersListRequestManager::waitTimeChangeCountsButHandsNothingOn()
{
    Fixture f;
    f.manager.startService();
    f.manager.sendGlobalWaitTime(25);
    Transfer *change = f.open(Fixture::isWaitChange);
    QVERIFY(change);
    QCOMPARE(change->request.body, QByteArray(R"({"time":25})"));
    // Its answer carries the same empty tag as an orders answer for an empty list.
    change->respond(200, ORDERS);
    // Any successful answer can sign in, even to a wait-time change, but its body is not passed on
    // as orders although it looks like them.
    QCOMPARE(f.events, QStringList { "connectionSuccessfulEvent" });
    QVERIFY(!f.manager.orderRequestComplete()); // the orders request is still out
    f.open(Fixture::isOrders)->respond(200, ORDERS);
    QCOMPARE(f.events, (QStringList { "connectionSuccessfulEvent", "orderDataRetrievedEvent" }));
    QVERIFY(f.manager.orderRequestComplete());
}

void TestOrdersListRequestManager::pendingOrdersRequestGoesOutAfterTheNextOutcome()
{
    Fixture f;
    f.manager.startService();
    // Closing restarts polling while the first orders request is still out: it waits.
    f.manager.setIsOpen(false);
    // The restart sends a second wait-time read at once, while the orders request is only marked
    // as pending, so two never run side by side.
    QCOMPARE(f.sent(Fixture::isOrders), 1);
    QCOMPARE(f.sent(Fixture::isWaitRead), 2);
    // Index 0 is the orders request from startService(), as a round sends orders first. Its answer
    // releases the waiting one.
    f.platform.transport.transfers().at(0)->respond(200, ORDERS);
    QVERIFY(f.log.contains("Request to get orders is pending, so making a getOrders request now"));
    QCOMPARE(f.sent(Fixture::isOrders), 2);

    // Stopped meanwhile (a sign-out): the waiting request is not sent any more.
    f.manager.setIsOpen(true);
    QCOMPARE(f.sent(Fixture::isOrders), 2);
    f.manager.stopService();
    // The pending message from the first half is still in the log and would make the last check
    // fail.
    f.log.clear();
    f.open(Fixture::isOrders)->respond(200, ORDERS);
    QCOMPARE(f.sent(Fixture::isOrders), 2);
    QVERIFY(!f.log.contains("Request to get orders is pending, so making a getOrders request now"));
}

void TestOrdersListRequestManager::cancelEndsTheLastRequestUncounted()
{
    Fixture f;
    f.manager.startService();
    f.manager.cancelRequest();
    QCOMPARE(f.platform.transport.open().size(), 1); // the wait-time read, started last, is gone
    QVERIFY(Fixture::isOrders(f.platform.transport.open().first()));
    // A cancelled request ends silently: it is not reported as a failed connection, which is what
    // a network failure before sign-in would cause.
    QCOMPARE(f.events, QStringList());
    QVERIFY(f.log.contains("cancelling request loader for /vendors/wait-time..."));
    // The orders request is still open, but cancelling reaches only the request started last, so a
    // second call changes nothing.
    f.manager.cancelRequest(); // no request believed outstanding any more
    QCOMPARE(f.platform.transport.open().size(), 1);
}

// Answers are read with texts kept from poll to poll: a new order holds the same copy of a
// repeated text as the orders read before it.
void TestOrdersListRequestManager::aLaterPollSharesTheTextsOfEarlierOrders()
{
    Fixture f;
    f.manager.startService();
    // Builds an answer with one order and one item. Only the id differs between polls, so the
    // product text is the one that repeats.
    auto answerWith = [](const char *id) {
        return QByteArray(R"({"order":[{"so_id":")") + id + R"(","items":[{"product":"Flat white"}]}]})";
    };
    f.answerAll(200, answerWith("1"));
    f.tick();
    f.answerAll(200, answerWith("2"));
    QCOMPARE(f.answers.size(), 2);
    // The references stay valid because answers holds shared ownership of both models.
    const OrderModel &first = *f.answers.at(0)->orders.at(0);
    const OrderModel &second = *f.answers.at(1)->orders.at(0);
    QCOMPARE(second.so_id, QStringLiteral("2"));
    // isSharedWith() compares the underlying buffers, so two equal texts stored separately would
    // fail here.
    QVERIFY(second.products.at(0).productName.isSharedWith(first.products.at(0).productName));
}

// Runs with a QCoreApplication and no GUI. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOrdersListRequestManager)
#include "tst_orderslistrequestmanager.moc"
