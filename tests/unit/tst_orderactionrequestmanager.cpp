/*
 * Runs the order action queue against a scripted transport and a virtual clock. Each test builds a
 * Fixture, queues actions, advances the clock by ticks and answers or fails the transfers by hand
 * or through a responder. What the manager did is then read from three sides: the requests that
 * reached the transport, the events it dispatched, and its own counts of pending, waiting and
 * in-flight actions. The manager sends nothing until its queue is started, and tests check that an
 * action survives every failure but a final answer.
 */
#include "LogCapture.h"
#include "RuntimeConfig.h"
#include "TestPlatform.h"
#include "event/OrderServiceEvent.h"
#include "service/OrderActionRequestManager.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The order action queue in virtual time: one action per 500 ms tick in the order taken,
// the pool of 15, and what each outcome does (handed on, dropped, retried).
namespace {

using Transfer = ScriptedHttpTransport::Transfer;
// A successful answer for order 11. Tests about other orders use it too: a 200 with this JSON
// object completes an action whatever so_id it carries.
const QByteArray SUCCESS = R"({"status":"SUCCESS","so_id":"11","so_status":"ACCEPTED"})";

// One manager with its surroundings. The platform comes first among the members, so the scheduler
// and transport exist before the manager and are destroyed after it. The constructor's body runs
// once all members are built, so the listeners can write to the event list from the start.
struct Fixture
{
    Fixture()
    {
        RuntimeConfig::setApiHost(QStringLiteral("api.test.example"));
        // Subscribes to every type the event class lists, so an event that a test does not expect
        // shows up in its comparison. Each event is copied, since the reference is only passed for
        // the call.
        for (const QString &type : OrderServiceEvent::allTypes())
            manager.addEventListener(
                type, [this](const Event &e) { events.append(*e.as<OrderServiceEvent>()); });
    }
    // Moves the clock by exactly one check interval, in which at most one action leaves the queue.
    void tick() { platform.scheduler.advance(OrderActionRequestManager::REQUEST_QUEUE_CHECK_INTERVAL); }
    // Paths in the order the requests were handed over, retries included. Attempts whose transfer
    // failed to start are listed too.
    QStringList sentPaths() const
    {
        QStringList paths;
        for (const HttpRequestSpec &r : platform.transport.requests())
            paths.append(r.url.path());
        return paths;
    }
    QStringList types() const
    {
        QStringList t;
        for (const OrderServiceEvent &e : events)
            t.append(e.type());
        return t;
    }

    TestPlatform platform;
    LogCapture log;
    OrderActionRequestManager manager { QStringLiteral("u"), QStringLiteral("p") };
    QList<OrderServiceEvent> events;
};

// The ways an attempt can end. Success and BadRequest finish the action; the others put it back in
// the queue.
enum class Outcome { Success, BadRequest, ServerError, Timeout, Refused, Io, Security, NotTheService };

} // namespace

// Lets test data columns hold an Outcome. The macro specialises a Qt template and so has to stand
// outside the namespace above.
Q_DECLARE_METATYPE(Outcome)

class TestOrderActionRequestManager : public QObject
{
    Q_OBJECT
private slots:
    void actionsTakenInOneTickLeaveOnSuccessiveTicksInOrder();
    void nothingLeavesBeforeStartOrAfterStop();
    void outcomeOfAnAttempt_data();
    void outcomeOfAnAttempt();
    void badRequestCarryingTheOrdersStatus_data();
    void badRequestCarryingTheOrdersStatus();
    void actionRetriedThroughAnOutageIsDeliveredOnce();
    void fifteenInFlightAtMost();
    void transferThatCannotStartIsRequeued();
    void anOrdersActionsLeaveInTheOrderTaken_data();
    void anOrdersActionsLeaveInTheOrderTaken();
    void idThatCannotBeAPathSegmentIsDropped();
    void pendingCountFollowsTheQueue();
    void logLinesOfASuccess();
};

void TestOrderActionRequestManager::actionsTakenInOneTickLeaveOnSuccessiveTicksInOrder()
{
    Fixture f;
    f.manager.startQueueManager();
    // An explicit 0 is sent as an eta of 0, while the last accept below gives no time and sends an
    // empty object. The reject with a reason and the one without differ in the same way.
    f.manager.sendOrderAccepted(QStringLiteral("1"), 0);
    f.manager.sendOrderRejected(QStringLiteral("2"), QStringLiteral("Sold out"));
    f.manager.sendOrderReady(QStringLiteral("3"));
    f.manager.sendTopupOrder(QStringLiteral("4"));
    f.manager.sendOrderRejected(QStringLiteral("5"));
    f.manager.sendOrderAccepted(QStringLiteral("6"));
    QCOMPARE(f.platform.transport.count(), 0); // nothing before the next tick
    for (int i = 1; i <= 6; ++i) {
        f.tick();
        QCOMPARE(f.platform.transport.count(), i);
    }
    QCOMPARE(f.sentPaths(),
        (QStringList { "/1.0/orders/accept/1", "/1.0/orders/reject/2", "/1.0/orders/ready/3",
            "/1.0/orders/topup/4", "/1.0/orders/reject/5", "/1.0/orders/accept/6" }));
    QList<QByteArray> bodies;
    for (const HttpRequestSpec &r : f.platform.transport.requests()) {
        QCOMPARE(r.method, QByteArray("PUT"));
        bodies.append(r.body);
    }
    QCOMPARE(
        bodies, (QList<QByteArray> { R"({"eta":0})", R"({"reason":"Sold out"})", "{}", "{}", "{}", "{}" }));
    QVERIFY(f.log.contains("adding request to queue for /orders/accept/1"));
    QCOMPARE(f.log.matching("adding request to queue for ").size(), 2); // accepts only
}

void TestOrderActionRequestManager::nothingLeavesBeforeStartOrAfterStop()
{
    Fixture f;
    f.manager.sendOrderReady(QStringLiteral("1"));
    f.manager.sendOrderReady(QStringLiteral("2"));
    // Ten intervals pass, but the queue has not been started, so both actions stay in it.
    f.platform.scheduler.advance(5000);
    QCOMPARE(f.platform.transport.count(), 0);
    f.manager.startQueueManager();
    QVERIFY(f.log.contains("OrderAction standby queue started"));
    f.tick();
    f.manager.stopQueueManager();
    QVERIFY(f.log.contains("OrderAction standby queue stopped"));
    // Taken while stopped, it joins order 2, which the one tick before the stop had left waiting.
    f.manager.sendOrderReady(QStringLiteral("3"));
    f.platform.scheduler.advance(5000);
    QCOMPARE(f.platform.transport.count(), 1);
    // A restart keeps what was waiting and its order: two ticks send 2 and then 3.
    f.manager.startQueueManager();
    f.tick();
    f.tick();
    QCOMPARE(
        f.sentPaths(), (QStringList { "/1.0/orders/ready/1", "/1.0/orders/ready/2", "/1.0/orders/ready/3" }));
}

void TestOrderActionRequestManager::outcomeOfAnAttempt_data()
{
    QTest::addColumn<Outcome>("outcome");
    // The event names are spelled out rather than taken from the class, so a changed name fails
    // here.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("retried");
    QTest::newRow("success") << Outcome::Success << QStringList { "actionResponseRetrievedEvent" } << false;
    // Dropped: the order hears its action's final answer.
    QTest::newRow("400") << Outcome::BadRequest << QStringList { "actionDroppedEvent" } << false;
    // These three are retried without an event, unlike the transfer failures further down, which
    // are announced at each attempt.
    QTest::newRow("500") << Outcome::ServerError << QStringList {} << true;
    QTest::newRow("timeout") << Outcome::Timeout << QStringList {} << true;
    QTest::newRow("401") << Outcome::Refused << QStringList {} << true;
    QTest::newRow("io failure") << Outcome::Io << QStringList { "cancelRequestEvent" } << true;
    QTest::newRow("security failure") << Outcome::Security << QStringList { "serviceErrorEvent" } << true;
    // A captive portal's 200 page never reached the service: like a failed transfer.
    QTest::newRow("200 that is no JSON object")
        << Outcome::NotTheService << QStringList { "cancelRequestEvent" } << true;
}

void TestOrderActionRequestManager::outcomeOfAnAttempt()
{
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, events);
    QFETCH(bool, retried);

    Fixture f;
    f.manager.startQueueManager();
    f.manager.sendOrderAccepted(QStringLiteral("11"), 5);
    // Gives a retry something to queue behind; without it, going to the front or to the end would
    // look the same.
    f.manager.sendOrderReady(QStringLiteral("12")); // queued behind it
    f.tick();
    Transfer *t = f.platform.transport.last();
    switch (outcome) {
    case Outcome::Success:
        t->respond(200, SUCCESS);
        break;
    case Outcome::BadRequest:
        t->respond(400, "bad");
        break;
    case Outcome::ServerError:
        t->respond(500, "oops");
        break;
    case Outcome::Timeout:
        // Left unanswered for 10 s, the attempt times out on the virtual clock.
        f.platform.scheduler.advance(10000);
        break; // the ticks in between send #12
    case Outcome::Refused:
        t->respond(401, "no");
        break;
    case Outcome::Io:
        t->failIo();
        break;
    case Outcome::Security:
        t->failSecurity(3, QStringLiteral("certificate untrusted"));
        break;
    case Outcome::NotTheService:
        t->respond(200, "<html><body>Accept the terms to continue</body></html>");
        break;
    }
    QCOMPARE(f.types(), events);
    for (const OrderServiceEvent &e : f.events) {
        if (e.type() == OrderServiceEvent::ACTION_RESPONSE_RECEIVED) {
            QCOMPARE(e.orderId, QStringLiteral("11"));
            QCOMPARE(e.dataText(), QString::fromUtf8(SUCCESS));
            QCOMPARE(e.actionResponseModel.status, QStringLiteral("SUCCESS"));
        } else if (e.type() == OrderServiceEvent::CANCELING_REQUEST_EVENT
            || e.type() == OrderServiceEvent::ACTION_DROPPED_EVENT) {
            QCOMPARE(e.orderId, QStringLiteral("11"));
            QCOMPARE(e.action, QStringLiteral("accept"));
            QCOMPARE(e.dataText(), QString());
        } else if (e.type() == OrderServiceEvent::SERVICE_ERROR_EVENT) {
            QCOMPARE(e.dataText(), QStringLiteral("certificate untrusted"));
            QVERIFY(e.actionResponseModel.status.isEmpty());
        }
    }
    // Each request object is either idle or in flight, so the two counts add up to the pool's 15
    // after any outcome.
    QCOMPARE(f.manager.idleRequestCount() + f.manager.inFlightCount(), 15);

    // A retried action goes to the end of the queue, behind #12, with the same body.
    f.platform.scheduler.advance(2000);
    QStringList expected { "/1.0/orders/accept/11", "/1.0/orders/ready/12" };
    if (retried)
        expected.append("/1.0/orders/accept/11");
    // Only the beginning is compared. In the timeout row order 12 is never answered either: sent
    // at 1000 ms, it can time out and go again before the clock stops at 12500 ms.
    QCOMPARE(f.sentPaths().mid(0, expected.size()), expected);
    QCOMPARE(f.sentPaths().count("/1.0/orders/accept/11"), retried ? 2 : 1);
    // Index 2 is the retry, after the first accept and the ready of order 12. Its body shows that
    // the 5 minutes survived the failure.
    if (retried)
        QCOMPARE(f.platform.transport.requests().at(2).body, QByteArray(R"({"eta":5})"));
}

void TestOrderActionRequestManager::badRequestCarryingTheOrdersStatus_data()
{
    QTest::addColumn<QString>("action");
    // The answer to an earlier attempt was lost: the service may have carried that one out.
    QTest::addColumn<bool>("answerLost");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("events");
    // Whether the drop tells the action done, when the answer showed it.
    QTest::addColumn<std::optional<bool>>("carriedOut");

    // The three sequences a 400 can bring, in order of dispatch. Each ends with the drop; the
    // reported status comes first when the answer tells where the order stands, and a refusal goes
    // between them.
    const QStringList delivered { "orderStatusReportedEvent", "actionDroppedEvent" };
    const QStringList refused { "orderStatusReportedEvent", "actionRefusedEvent", "actionDroppedEvent" };
    const QStringList dropped { "actionDroppedEvent" };
    const std::optional<bool> success = true;
    const std::optional<bool> failed = false;
    // An empty optional: the answer does not show whether the action was carried out, which is not
    // the same as false.
    const std::optional<bool> untold;
    // The so_id goes in as raw JSON, so the caller decides its type: R"("11")" gives a string and
    // "11" a number. The second ends in "so_id":11,"so_status":"ACCEPTED"}.
    const auto answer = [](const char *soId, const char *status) {
        return QByteArray(R"({"status":"FAILED","message":"wrong state","so_id":)") + soId
            + R"(,"so_status":")" + status + R"("})";
    };
    // The service carried the action out and the answer was lost: the retry's 400 says so.
    QTest::newRow("accept, accepted")
        << "accept" << true << answer(R"("11")", "ACCEPTED") << delivered << success;
    // An order that is ready has been accepted before, so a later status also proves the lost
    // accept was carried out.
    QTest::newRow("accept, ready since")
        << "accept" << true << answer(R"("11")", "READY") << delivered << success;
    QTest::newRow("accept, so_id as a number")
        << "accept" << true << answer("11", "ACCEPTED") << delivered << success;
    QTest::newRow("reject, rejected")
        << "reject" << true << answer(R"("11")", "REJECTED-VENDOR") << delivered << success;
    QTest::newRow("ready, ready") << "ready" << true << answer(R"("11")", "READY") << delivered << success;
    QTest::newRow("top-up, paid") << "topup" << true << answer(R"("11")", "PAYMENT-RECEIVED") << delivered
                                  << success;
    // A first attempt finds the action done: another tablet of the account did it.
    QTest::newRow("accept, accepted by another tablet")
        << "accept" << false << answer(R"("11")", "ACCEPTED") << refused << failed;
    // The same answer counted as delivered above, after a lost attempt. Here no earlier attempt
    // could have done it, so the action is refused.
    QTest::newRow("ready, marked ready by another tablet")
        << "ready" << false << answer(R"("11")", "READY") << refused << failed;
    // The order went another way: refused, and the order shows where it stands.
    QTest::newRow("accept, timed out")
        << "accept" << true << answer(R"("11")", "REJECTED-TIMEOUT") << refused << failed;
    QTest::newRow("reject, accepted")
        << "reject" << false << answer(R"("11")", "ACCEPTED") << refused << failed;
    QTest::newRow("ready, rejected") << "ready" << false << answer(R"("11")", "REJECTED-VENDOR") << refused
                                     << failed;
    // Nothing to learn about this order's standing: dropped as before.
    QTest::newRow("another order") << "accept" << true << answer(R"("12")", "ACCEPTED") << dropped << untold;
    QTest::newRow("still pending") << "accept" << false << answer(R"("11")", "PENDING") << dropped << untold;
    QTest::newRow("top-up pending") << "accept" << false << answer(R"("11")", "TOPUP-PENDING") << dropped
                                    << untold;
    QTest::newRow("unknown status") << "accept" << false << answer(R"("11")", "COOKING") << dropped << untold;
    QTest::newRow("empty status") << "accept" << false << answer(R"("11")", "") << dropped << untold;
    QTest::newRow("no so_id") << "accept" << true << QByteArray(R"({"so_status":"ACCEPTED"})") << dropped
                              << untold;
    // The right fields inside an array do not count: the answer has to be an object itself.
    QTest::newRow("a list") << "accept" << true << QByteArray(R"([{"so_id":"11","so_status":"ACCEPTED"}])")
                            << dropped << untold;
}

void TestOrderActionRequestManager::badRequestCarryingTheOrdersStatus()
{
    QFETCH(QString, action);
    QFETCH(bool, answerLost);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, events);
    QFETCH(std::optional<bool>, carriedOut);

    Fixture f;
    f.manager.startQueueManager();
    const QString id = QStringLiteral("11");
    if (action == "accept")
        f.manager.sendOrderAccepted(id, 5);
    else if (action == "reject")
        f.manager.sendOrderRejected(id);
    else if (action == "ready")
        f.manager.sendOrderReady(id);
    else
        f.manager.sendTopupOrder(id);
    f.tick();
    // A connection that breaks after sending leaves open whether the service acted. The cancel
    // event of that attempt is cleared, so the list holds only what the 400 brings, and the next
    // tick sends the retry.
    if (answerLost) {
        f.platform.transport.last()->failIo(104, "Connection reset by peer");
        f.events.clear();
        f.tick();
    }
    f.platform.transport.last()->respond(400, answer);

    QCOMPARE(f.types(), events);
    for (const OrderServiceEvent &e : f.events) {
        // Holds for the numeric so_id as well: the events carry the order's id as text.
        QCOMPARE(e.orderId, id);
        if (e.type() == OrderServiceEvent::ORDER_STATUS_REPORTED_EVENT)
            QCOMPARE(
                e.actionResponseModel.so_status, QJsonDocument::fromJson(answer)["so_status"].toString());
        if (e.type() == OrderServiceEvent::ACTION_REFUSED_EVENT) {
            QCOMPARE(e.action, action);
            QCOMPARE(e.dataText(), QString::fromUtf8(answer));
        }
        // Compares the optional itself, so "not told" and "false" are kept apart.
        if (e.type() == OrderServiceEvent::ACTION_DROPPED_EVENT)
            QCOMPARE(e.carriedOut, carriedOut);
    }
    // Delivered or refused, a 400 is never tried again.
    f.platform.scheduler.advance(2000);
    // One request, or two when the first answer was lost; four more ticks add none.
    QCOMPARE(f.platform.transport.requests().size(), answerLost ? 2 : 1);
    QCOMPARE(f.manager.pendingActionCount(), 0);
}

void TestOrderActionRequestManager::actionRetriedThroughAnOutageIsDeliveredOnce()
{
    Fixture f;
    bool networkUp = false;
    // Answers each transfer as it starts, so during the outage every attempt fails at once and
    // goes back into the queue.
    f.platform.transport.setResponder([&](Transfer &t) {
        if (networkUp)
            t.respond(200, SUCCESS);
        else
            t.failIo();
    });
    f.manager.startQueueManager();
    f.manager.sendOrderAccepted(QStringLiteral("11"), 10);
    f.platform.scheduler.advance(5000);
    const int attempts = f.platform.transport.count();
    // Ten ticks pass in 5 s; the bound of five leaves room for a retry that does not go on the
    // very next tick.
    QVERIFY(attempts >= 5);
    // One cancel event for each failed attempt, and nothing else.
    QCOMPARE(f.types(), QStringList(attempts, "cancelRequestEvent"));
    networkUp = true;
    f.platform.scheduler.advance(5000);
    // The clock runs on for ten ticks after the success, so a second delivery of the same action
    // would be counted.
    QCOMPARE(f.types().count("actionResponseRetrievedEvent"), 1);
    QCOMPARE(f.types().last(), QStringLiteral("actionResponseRetrievedEvent"));
    QCOMPARE(f.manager.pendingActionCount(), 0);
}

void TestOrderActionRequestManager::fifteenInFlightAtMost()
{
    Fixture f;
    f.manager.startQueueManager();
    for (int i = 0; i < 17; ++i)
        f.manager.sendOrderReady(QString::number(i));
    // Twenty ticks are more than the 17 actions need, so it is the pool that holds two back. The
    // clock stops at 10000 ms, before the first transfer, sent at 500 ms, is 10 s old and could
    // time out.
    f.platform.scheduler.advance(20 * 500);
    QCOMPARE(f.platform.transport.count(), 15);
    QCOMPARE(f.manager.inFlightCount(), 15);
    QCOMPARE(f.manager.standbyCount(), 2);
    // Any answered transfer frees a place, not just the oldest: here order 3's, the fourth sent.
    f.platform.transport.transfers().at(3)->respond(200, SUCCESS);
    QCOMPARE(f.manager.idleRequestCount(), 1);
    f.tick();
    QCOMPARE(f.platform.transport.count(), 16);
    // Ids 0 to 14 filled the pool, so 15 is the first of the two that waited.
    QCOMPARE(f.platform.transport.last()->request.url.path(), QStringLiteral("/1.0/orders/ready/15"));
}

void TestOrderActionRequestManager::transferThatCannotStartIsRequeued()
{
    Fixture f;
    f.platform.transport.setStartFailure(QStringLiteral("no route"));
    f.manager.startQueueManager();
    f.manager.sendOrderReady(QStringLiteral("1"));
    f.manager.sendOrderReady(QStringLiteral("2"));
    f.platform.scheduler.advance(2000);
    // A failed start costs neither the action nor its place in the pool: both are still pending
    // and all 15 request objects are idle.
    QCOMPARE(f.manager.pendingActionCount(), 2);
    QCOMPARE(f.manager.idleRequestCount(), 15);
    QCOMPARE(f.manager.inFlightCount(), 0);
    QCOMPARE(f.platform.transport.requests().size(), 4); // 1, 2, 1, 2
    QCOMPARE(f.platform.transport.requests().at(2).url.path(), QStringLiteral("/1.0/orders/ready/1"));
    f.platform.transport.setStartFailure(QString());
    f.platform.transport.setResponder([](Transfer &t) { t.respond(200, SUCCESS); });
    f.platform.scheduler.advance(2000);
    QCOMPARE(f.manager.pendingActionCount(), 0);
}

// A later action of an order never overtakes an earlier one: not while the earlier is in
// flight, and not when its attempt failed (the outage that let a reject overtake an accept).
// Other orders' actions go on one per tick meanwhile.
void TestOrderActionRequestManager::anOrdersActionsLeaveInTheOrderTaken_data()
{
    // Outcomes after which the accept is retried, and so could fall behind the reject if the queue
    // went by position alone.
    QTest::addColumn<Outcome>("firstAttempt");
    QTest::newRow("io failure") << Outcome::Io;
    QTest::newRow("500") << Outcome::ServerError;
    QTest::newRow("timeout") << Outcome::Timeout;
}

void TestOrderActionRequestManager::anOrdersActionsLeaveInTheOrderTaken()
{
    QFETCH(Outcome, firstAttempt);
    Fixture f;
    f.manager.startQueueManager();
    f.manager.sendOrderAccepted(QStringLiteral("11"), 5);
    f.manager.sendOrderRejected(QStringLiteral("11"), QStringLiteral("Out of stock"));
    f.manager.sendOrderReady(QStringLiteral("12"));
    f.manager.sendOrderReady(QStringLiteral("13"));
    f.tick();
    Transfer *accept = f.platform.transport.last();
    // The reject is next in line, but its order has an accept in flight. These two ticks pass over
    // it and send 12 and 13.
    f.tick();
    f.tick();
    QCOMPARE(f.sentPaths(),
        (QStringList { "/1.0/orders/accept/11", "/1.0/orders/ready/12", "/1.0/orders/ready/13" }));
    // With two actions of one order pending, the lookup gives the earlier one.
    QCOMPARE(f.manager.actionFor(QStringLiteral("11"))->action, QStringLiteral("accept"));
    if (firstAttempt == Outcome::Io)
        accept->failIo();
    else if (firstAttempt == Outcome::ServerError)
        accept->respond(500, "oops");
    else
        f.platform.scheduler.advance(10000 - 3 * 500);
    // In the timeout row the accept left at 500 ms and the clock now stands at 10000. These 3 s
    // take it to 13000, enough for the timeout and the retry, but not for the retry to time out as
    // well.
    f.platform.scheduler.advance(3000);
    // Only the accept goes again; the reject waits for its final answer.
    QCOMPARE(f.sentPaths().count("/1.0/orders/accept/11"), 2);
    QCOMPARE(f.sentPaths().count("/1.0/orders/reject/11"), 0);
    QCOMPARE(f.manager.actionFor(QStringLiteral("11"))->action, QStringLiteral("accept"));
    // Orders 12 and 13 may be open too, so the accept is found by its path, not by its position.
    for (Transfer *t : f.platform.transport.open()) {
        if (t->request.url.path() == QLatin1String("/1.0/orders/accept/11"))
            t->respond(200, SUCCESS);
    }
    // The reject comes up as soon as the accept has its final answer, and the next tick sends it.
    QCOMPARE(f.manager.actionFor(QStringLiteral("11"))->action, QStringLiteral("reject"));
    f.tick();
    QCOMPARE(f.sentPaths().last(), QStringLiteral("/1.0/orders/reject/11"));
}

void TestOrderActionRequestManager::idThatCannotBeAPathSegmentIsDropped()
{
    Fixture f;
    f.manager.startQueueManager();
    // As a path segment, ".." would mean the parent directory, so no request is made and the order
    // is told of the drop. The tick is used up: order 2/../../x waits for the next one.
    f.manager.sendOrderAccepted(QStringLiteral(".."), 5);
    f.manager.sendOrderReady(QStringLiteral("2/../../x"));
    f.tick();
    QCOMPARE(f.platform.transport.count(), 0);
    QCOMPARE(f.types(), QStringList { "actionDroppedEvent" });
    QCOMPARE(f.events[0].orderId, QStringLiteral(".."));
    f.tick();
    // Encoded slashes keep the whole id in one segment. The path is read fully encoded because the
    // default form would decode %2F and hide the difference.
    QCOMPARE(f.platform.transport.last()->request.url.path(QUrl::FullyEncoded),
        QStringLiteral("/1.0/orders/ready/2%2F..%2F..%2Fx"));
}

void TestOrderActionRequestManager::pendingCountFollowsTheQueue()
{
    Fixture f;
    // Records each count as it is signalled, so the test sees not only the final values but also
    // that nothing is signalled when the count stays the same.
    QSignalSpy changed(&f.manager, &OrderActionRequestManager::pendingActionCountChanged);
    f.manager.startQueueManager();
    f.manager.sendOrderAccepted(QStringLiteral("1"), 5);
    f.manager.sendOrderReady(QStringLiteral("2"));
    QCOMPARE(f.manager.pendingActionCount(), 2);
    f.tick(); // in flight still counts
    QCOMPARE(f.manager.pendingActionCount(), 2);
    f.platform.transport.last()->respond(500, "x"); // back in the queue: still two
    QCOMPARE(f.manager.pendingActionCount(), 2);
    // The failed order 1 went behind order 2, so this tick sends 2. The one after it sends 1
    // again, which the 400 then finishes.
    f.tick();
    f.platform.transport.last()->respond(200, SUCCESS);
    QCOMPARE(f.manager.pendingActionCount(), 1);
    f.tick();
    f.platform.transport.last()->respond(400, "bad");
    QCOMPARE(f.manager.pendingActionCount(), 0);
    QList<int> counts;
    for (const QList<QVariant> &args : changed)
        counts.append(args.at(0).toInt());
    // Two actions taken give 1 and 2, the success 1 and the drop 0. Sending an action and putting
    // it back after the 500 add no entry.
    QCOMPARE(counts, (QList<int> { 1, 2, 1, 0 }));
}

void TestOrderActionRequestManager::logLinesOfASuccess()
{
    Fixture f;
    f.manager.startQueueManager();
    f.manager.sendOrderReady(QStringLiteral("9"));
    f.tick();
    // One of the 15 request objects is taken, which leaves 14. Log lines show the path without the
    // version prefix it has in the URL.
    QVERIFY(f.log.contains("processing request /orders/ready/9, requestQueue size is now 14"));
    f.platform.transport.last()->respond(200, SUCCESS);
    QVERIFY(f.log.contains("Request /orders/ready/9 completed successfuly."));
    QVERIFY(f.log.contains("Dispatching OrderServiceEvent for order 9"));
    QVERIFY(
        f.log.contains("Finished processing request /orders/ready/9, re-adding OrderActionRequest to queue"));
    QVERIFY(f.log.contains("RequestQueue size is now 15"));

    // Each part uses an order of its own (9, 8, 7), because the whole log is searched and a line
    // from an earlier part would otherwise match.
    f.manager.sendOrderReady(QStringLiteral("8"));
    f.tick();
    f.platform.transport.last()->failIo();
    QVERIFY(f.log.contains("Sending CancelingRequestEvent for 8"));
    QVERIFY(f.log.contains("Request attempt not successful, re-adding /orders/ready/8 to standby queue"));
    // Sends order 8 again after its failure; the 400 then ends it, so 7 is alone in the queue
    // below.
    f.tick();
    f.platform.transport.last()->respond(400, "bad");
    QVERIFY(f.log.contains("/orders/ready/8 returned a bad request, so throwing away request"));

    f.manager.sendOrderReady(QStringLiteral("7"));
    f.tick();
    f.platform.transport.last()->failSecurity();
    QVERIFY(f.log.contains("Sending ServiceErrorEvent for 7"));
    QVERIFY(f.log.contains("Request attempt not successful, re-adding /orders/ready/7 to standby queue"));
}

QTEST_GUILESS_MAIN(TestOrderActionRequestManager)
#include "tst_orderactionrequestmanager.moc"
