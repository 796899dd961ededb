/*
 * Sends order records through a ServiceRequest and plays the server by hand, checking what goes
 * out and the RequestCompleteEvent that comes back. processRequest starts a scripted transfer,
 * which the test fetches with transport.last() and then answers, fails or leaves to the virtual
 * clock. The fixture's listener copies the event into `outcomes` within the call that ends the
 * transfer, so checks can follow at once without an event loop. last() moves on with each new
 * request, so a test with several transfers open must keep its pointer to an earlier one.
 */
#include "LogCapture.h"
#include "RuntimeConfig.h"
#include "TestPlatform.h"
#include "service/request/ServiceRequest.h"
#include "settings/VendorSettings.h"

#include <QTest>

// The request layer in virtual time against the scripted transport: the outcome of every
// kind of answer, exactly once; the headers and body that go out; each transfer's own
// timeout; cancel; and the log.
namespace {

using Transfer = ScriptedHttpTransport::Transfer;

struct Fixture
{
    Fixture()
    {
        RuntimeConfig::setApiHost(QStringLiteral("api.test.example"));
        // The event is copied because the reference is only lent for the length of the callback,
        // while the tests read it later.
        request.addEventListener(RequestCompleteEvent::REQUEST_COMPLETE,
            [this](const Event &e) { outcomes.append(*e.as<RequestCompleteEvent>()); });
    }

    OrderRequestModel record(const QString &path = QStringLiteral("/orders/ready/7"),
        const QString &method = QStringLiteral("PUT"), const QString &orderId = QStringLiteral("7")) const
    {
        // The same credentials as those given to `request` below, so the expected header does not
        // depend on which pair is used. The password has a non-ASCII letter and a colon to
        // exercise both the encoding and the user:password join.
        OrderRequestModel r;
        r.userName = QStringLiteral("vendor@example.com");
        r.password = QStringLiteral("pässw0rd:x");
        r.methodName = path;
        r.requestMethod = method;
        r.orderId = orderId;
        return r;
    }

    // Declared before the request, so the scripted transport and scheduler are there when it is
    // built and outlive it.
    TestPlatform platform;
    LogCapture log;
    ServiceRequest request { QStringLiteral("vendor@example.com"), QStringLiteral("pässw0rd:x") };
    QList<RequestCompleteEvent> outcomes;
};

// The ways a transfer can end. StartFailure is the odd one: it has to be set on the transport
// before processRequest, as by the time answer runs the outcome is already out.
enum class Answer {
    Body200,
    Empty200,
    Status401,
    Status301,
    Status500,
    Status400,
    Io,
    Security,
    Timeout,
    Cancel,
    StartFailure,
    BodyWithoutStatus
};

// Ends the transfer started last. Timeout and Cancel work through the clock and the request
// instead of the transfer, and StartFailure touches nothing, so a null `t` does no harm there.
void answer(Fixture &f, Answer how)
{
    Transfer *t = f.platform.transport.last();
    switch (how) {
    case Answer::Body200:
        t->respond(200, R"({"ok":true})", { { "X-Test", "1" } });
        break;
    case Answer::Empty200:
        t->respond(200, "");
        break;
    case Answer::Status401:
        t->respond(401, "denied", { { "WWW-Authenticate", R"(Basic realm="x")" } });
        break;
    case Answer::Status301:
        t->respond(301, "", { { "Location", "https://elsewhere.example/" } });
        break;
    case Answer::Status500:
        t->respond(500, "oops");
        break;
    case Answer::Status400:
        t->respond(400, "bad");
        break;
    case Answer::Io:
        t->failIo(99, QStringLiteral("Connection refused"));
        break;
    case Answer::Security:
        t->failSecurity(12, QStringLiteral("certificate untrusted"));
        break;
    case Answer::Timeout:
        // The full deadline, so it runs out even for a transfer started at this very instant. Any
        // other transfer still open has its time moved on as well.
        f.platform.scheduler.advance(10000);
        break;
    case Answer::Cancel:
        f.request.cancel();
        break;
    case Answer::StartFailure:
        break;
    case Answer::BodyWithoutStatus:
        t->completeBody("{}");
        break;
    }
}

} // namespace

// Needed for the enum to be a column type in the data table; it has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Answer)

class TestServiceRequest : public QObject
{
    Q_OBJECT
private slots:
    void outcomeOfEachAnswer_data();
    void outcomeOfEachAnswer();
    void failureDetailsAreRecorded();
    void headersAndAddress();
    void versionHeaderFollowsTheSettingsRecord();
    void bodyOnlyWhenNotGet();
    void bodyOfARecord_data();
    void bodyOfARecord();
    void timeoutFiresTenSecondsAfterItsOwnStart();
    void deadlineRunsToTheEndOfTheBody();
    void laterAnswerDoesNotDisarmAnEarlierHungTransfer();
    void cancelActsOnTheTransferStartedLast();
    void logLinesOfASuccessAndACancel();
    void startFailureIsLoggedAndEndsAtOnce();
    void noLogLineCarriesCredentials();
    void destroyingTheObjectClosesItsTransfers();
};

// In `status`, 0 is success, 1 any failure and 2 a cancel. `httpStatus` stays 0 when no status
// line came, whatever else was received.
void TestServiceRequest::outcomeOfEachAnswer_data()
{
    QTest::addColumn<Answer>("how");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("responseData");

    using E = RequestCompleteEvent;
    QTest::newRow("200 with body") << Answer::Body200 << E::RESPONSE_SUCCESS << 0 << 200 << R"({"ok":true})";
    // A 200 alone is not enough: without a body it counts as a failure, though its status code is
    // still reported.
    QTest::newRow("200 empty") << Answer::Empty200 << E::RESPONSE_FAIL << 1 << 200 << "";
    QTest::newRow("401") << Answer::Status401 << E::RESPONSE_LOGIN_ERROR << 1 << 401 << "denied";
    // A redirect is not followed but ends like a 401, as a login error, keeping its own code.
    QTest::newRow("301") << Answer::Status301 << E::RESPONSE_LOGIN_ERROR << 1 << 301 << "";
    QTest::newRow("500") << Answer::Status500 << E::RESPONSE_FAIL << 1 << 500 << "oops";
    QTest::newRow("400") << Answer::Status400 << E::RESPONSE_FAIL << 1 << 400 << "bad";
    QTest::newRow("io failure") << Answer::Io << E::RESPONSE_IO_ERROR << 1 << 0 << "";
    QTest::newRow("security failure") << Answer::Security << E::RESPONSE_SERVICE_ERROR << 1 << 0 << "";
    QTest::newRow("timeout") << Answer::Timeout << E::RESPONSE_TIMEOUT << 1 << 0 << "";
    QTest::newRow("cancel") << Answer::Cancel << E::RESPONSE_CANCELLED << 2 << 0 << "";
    QTest::newRow("fails to start") << Answer::StartFailure << E::RESPONSE_FAIL << 1 << 0 << "";
    // The body is still handed on, but without a status code it cannot make a success.
    QTest::newRow("body without status line")
        << Answer::BodyWithoutStatus << E::RESPONSE_FAIL << 1 << 0 << "{}";
}

// Ends one transfer in the way the row names, then provokes it again by every route to show that a
// second event never comes.
void TestServiceRequest::outcomeOfEachAnswer()
{
    QFETCH(Answer, how);
    QFETCH(QString, description);
    QFETCH(int, status);
    QFETCH(int, httpStatus);
    QFETCH(QString, responseData);

    Fixture f;
    // Must come before processRequest, which meets the failure while it starts the transfer.
    if (how == Answer::StartFailure)
        f.platform.transport.setStartFailure(QStringLiteral("no route"));
    const quint64 id = f.request.processRequest(f.record());
    answer(f, how);

    QCOMPARE(f.outcomes.size(), 1);
    const RequestCompleteEvent &e = f.outcomes.first();
    QCOMPARE(e.type(), QStringLiteral("RequestCompleteEvent"));
    QCOMPARE(e.statusDescription, description);
    QCOMPARE(e.status, status);
    QCOMPARE(e.httpStatus, httpStatus);
    QCOMPARE(e.responseData, responseData);
    QCOMPARE(e.orderId, QStringLiteral("7"));
    // Holds for the start failure too, where the event went out before processRequest had returned
    // the id.
    QCOMPARE(e.requestId, id);
    QCOMPARE(e.methodName, QStringLiteral("/orders/ready/7"));
    QCOMPARE(f.request.transfersInFlight(), 0);

    // Nothing more arrives for an ended transfer, whatever it still reports.
    if (Transfer *t = f.platform.transport.last()) {
        QVERIFY(t->closed);
        t->closed = false; // a transport that misbehaves after close
        t->respond(200, "late");
        t->failIo();
    }
    // Six times the deadline, so a timer left armed would fire here; the cancel after it must find
    // nothing to end.
    f.platform.scheduler.advance(60000);
    f.request.cancel();
    QCOMPARE(f.outcomes.size(), 1);
}

void TestServiceRequest::failureDetailsAreRecorded()
{
    Fixture f;
    f.request.processRequest(f.record());
    f.platform.transport.last()->failIo(99, QStringLiteral("Connection refused"));
    f.request.processRequest(f.record());
    f.platform.transport.last()->failSecurity(12, QStringLiteral("certificate untrusted"));
    f.request.processRequest(f.record());
    f.platform.transport.last()->respond(401, "x", { { "WWW-Authenticate", R"(Basic realm="x")" } });

    QCOMPARE(f.outcomes.size(), 3);
    // Number and text arrive just as the transport gave them, with separate fields for io and
    // security failures, so a listener can tell the two apart without reading the text.
    QCOMPARE(f.outcomes[0].ioErrorId, 99);
    QCOMPARE(f.outcomes[0].ioErrorText, QStringLiteral("Connection refused"));
    QCOMPARE(f.outcomes[1].securityErrorId, 12);
    QCOMPARE(f.outcomes[1].securityErrorText, QStringLiteral("certificate untrusted"));
    QCOMPARE(f.outcomes[2].responseURL, QStringLiteral("https://api.test.example/1.0/orders/ready/7"));
    // Named first because commas inside braces would split the arguments of the QCOMPARE macro.
    const HttpHeaders expected { { "WWW-Authenticate", R"(Basic realm="x")" } };
    QCOMPARE(f.outcomes[2].responseHeaders, expected);
}

void TestServiceRequest::headersAndAddress()
{
    Fixture f;
    f.request.processRequest(
        f.record(QStringLiteral("/orders/menu?utcts=2024-05-01T10:00:00Z"), QStringLiteral("GET")));
    const HttpRequestSpec sent = f.platform.transport.requests().last();
    // The address is the https scheme, the configured host, "/1.0" and then the record's path,
    // with its query and the colons in it left unchanged.
    QCOMPARE(sent.url.toString(),
        QStringLiteral("https://api.test.example/1.0/orders/menu?utcts=2024-05-01T10:00:00Z"));
    QCOMPARE(sent.method, QByteArray("GET"));
    // In this order, user:password in UTF-8 (a colon in the password stays as it is).
    QCOMPARE(sent.headers.size(), 3);
    QCOMPARE(sent.headers[0].first, QByteArray("Authorization"));
    QCOMPARE(sent.headers[0].second,
        "Basic " + QStringLiteral("vendor@example.com:pässw0rd:x").toUtf8().toBase64());
    QCOMPARE(sent.headers[1], qMakePair(QByteArray("X-CVL-CLIENT"), QByteArray("VENDOR")));
    // Present but empty before any sign-in has recorded a version.
    QCOMPARE(sent.headers[2].first, QByteArray("X-CVL-VERSION"));
    // A null and an empty QByteArray compare equal, so the two are told apart explicitly: the
    // header has a value, and that value is empty.
    QVERIFY(!sent.headers[2].second.isNull());
    QVERIFY(sent.headers[2].second.isEmpty());
}

// The version is looked up at every send, not once when the request object is made: the same
// object sends an empty value first and "2.5.1" after the record changes.
void TestServiceRequest::versionHeaderFollowsTheSettingsRecord()
{
    Fixture f;
    // The type is registered with this persistence before the record is loaded or created from it.
    VendorSettings::registerType(&f.platform.persistence);
    // The record appears only after the request object was made.
    VendorSettings *settings = VendorSettings::loadOrCreate(&f.platform.persistence);
    f.request.processRequest(f.record());
    QCOMPARE(f.platform.transport.last()->header("X-CVL-VERSION"), QByteArray(""));
    settings->setAppVersion(QStringLiteral("2.5.1"));
    f.request.processRequest(f.record());
    QCOMPARE(f.platform.transport.last()->header("X-CVL-VERSION"), QByteArray("2.5.1"));
}

void TestServiceRequest::bodyOnlyWhenNotGet()
{
    Fixture f;
    OrderRequestModel get = f.record(QStringLiteral("/vendors/wait-time"), QStringLiteral("GET"));
    get.orderEstimatedWaitTimeMinutes = 5; // even a record with body fields sends none on GET
    f.request.processRequest(get);
    QVERIFY(f.platform.transport.last()->request.body.isEmpty());
    QVERIFY(f.platform.transport.last()->header("Content-Type").isEmpty());

    OrderRequestModel put = f.record();
    // Zero is a real estimate and is sent; only -1 means that none was given.
    put.orderEstimatedWaitTimeMinutes = 0;
    f.request.processRequest(put);
    QCOMPARE(f.platform.transport.last()->request.body, QByteArray(R"({"eta":0})"));
    QCOMPARE(f.platform.transport.last()->header("Content-Type"), QByteArray("application/json"));

    // A record with no fields set still sends an empty JSON object, with its content type, instead
    // of no body at all.
    OrderRequestModel post
        = f.record(QStringLiteral("/vendors/wait-time"), QStringLiteral("POST"), QString());
    f.request.processRequest(post);
    QCOMPARE(f.platform.transport.last()->request.body, QByteArray("{}"));
    QCOMPARE(f.platform.transport.last()->header("Content-Type"), QByteArray("application/json"));
}

void TestServiceRequest::bodyOfARecord_data()
{
    QTest::addColumn<int>("eta");
    QTest::addColumn<QVariant>("reason"); // invalid: no reason
    QTest::addColumn<QVariant>("data"); // invalid: no data
    QTest::addColumn<QByteArray>("body");

    // An invalid QVariant marks a field as not given, which the table must keep apart from one
    // given but empty.
    const QVariant none;
    QTest::newRow("nothing") << -1 << none << none << QByteArray("{}");
    QTest::newRow("eta 0") << 0 << none << none << QByteArray(R"({"eta":0})");
    QTest::newRow("eta 25") << 25 << none << none << QByteArray(R"({"eta":25})");
    // A reason that is present but empty still goes out as a key.
    QTest::newRow("empty reason") << -1 << QVariant(QString("")) << none << QByteArray(R"({"reason":""})");
    // The raw literal holds the backslashes as sent, so the quotes in the reason must come out
    // escaped.
    QTest::newRow("reason") << -1 << QVariant(QString("Sold \"out\"")) << none
                            << QByteArray(R"({"reason":"Sold \"out\""})");
    QTest::newRow("eta and reason") << 3 << QVariant(QString("r")) << none
                                    << QByteArray(R"({"eta":3,"reason":"r"})");
    // When `data` is set it becomes the whole body: the estimate of 3 and the reason "r" are left
    // out, not merged in.
    QTest::newRow("data wins") << 3 << QVariant(QString("r")) << QVariant(QVariantMap { { "time", 15 } })
                               << QByteArray(R"({"time":15})");
}

// Calls body() on the record directly, without a request or transport, and compares exact bytes,
// so key order and spacing count too.
void TestServiceRequest::bodyOfARecord()
{
    QFETCH(int, eta);
    QFETCH(QVariant, reason);
    QFETCH(QVariant, data);
    QFETCH(QByteArray, body);
    OrderRequestModel r;
    r.orderEstimatedWaitTimeMinutes = eta;
    // Left untouched when the row has none, because assigning even an empty text makes the record
    // count as having a reason.
    if (reason.isValid())
        r.rejectReason = reason.toString();
    if (data.isValid())
        r.data = QJsonObject::fromVariantMap(data.toMap());
    QCOMPARE(r.hasOrderEstimatedWaitTime(), eta != -1);
    QCOMPARE(r.hasRejectReason(), reason.isValid());
    QCOMPARE(r.body(), body);
}

void TestServiceRequest::timeoutFiresTenSecondsAfterItsOwnStart()
{
    Fixture f;
    f.request.processRequest(f.record());
    // The last millisecond before the deadline: nothing may have ended yet, and the single step
    // that follows reaches 10000 and ends it.
    f.platform.scheduler.advance(9999);
    QCOMPARE(f.outcomes.size(), 0);
    f.platform.scheduler.advance(1);
    QCOMPARE(f.outcomes.size(), 1);
    QCOMPARE(f.outcomes[0].statusDescription, RequestCompleteEvent::RESPONSE_TIMEOUT);
    QVERIFY(f.platform.transport.last()->closed);
    QVERIFY(f.log.contains(QStringLiteral("Request timed out")));
}

// One deadline covers headers and body together; the arrival of the headers neither ends the
// transfer nor gives it more time.
void TestServiceRequest::deadlineRunsToTheEndOfTheBody()
{
    Fixture f;
    f.request.processRequest(f.record());
    Transfer *slowBody = f.platform.transport.last();
    f.platform.scheduler.advance(9000);
    slowBody->respondHeadersOnly(200);
    // The body completes at 9000 + 999 = 9999 ms, one millisecond before the deadline.
    f.platform.scheduler.advance(999);
    slowBody->completeBody("{}");
    QCOMPARE(f.outcomes.size(), 1);
    QCOMPARE(f.outcomes[0].statusDescription, RequestCompleteEvent::RESPONSE_SUCCESS);

    // The status line in time does not save a body that is still coming at ten seconds.
    f.request.processRequest(f.record());
    Transfer *trickle = f.platform.transport.last();
    trickle->respondHeadersOnly(200);
    f.platform.scheduler.advance(9999);
    // The clock is now at 19998 ms, well past the first transfer's deadline of 10000, so this also
    // shows that its timer was stopped when the body came.
    QCOMPARE(f.outcomes.size(), 1);
    f.platform.scheduler.advance(1);
    QCOMPARE(f.outcomes.size(), 2);
    QCOMPARE(f.outcomes[1].statusDescription, RequestCompleteEvent::RESPONSE_TIMEOUT);
    // The status received before the timeout is kept in the event, unlike a timeout with no answer
    // at all, which reports 0.
    QCOMPARE(f.outcomes[1].httpStatus, 200);
    QVERIFY(trickle->closed);
    // And the next request goes out and is answered as usual.
    f.request.processRequest(f.record());
    f.platform.transport.last()->respond(200, "{}");
    QCOMPARE(f.outcomes.size(), 3);
    QCOMPARE(f.outcomes[2].statusDescription, RequestCompleteEvent::RESPONSE_SUCCESS);
}

// Each transfer needs a timer of its own. With a single shared one, the quick answer to the second
// request would stop the clock of the first and leave it hanging for good.
void TestServiceRequest::laterAnswerDoesNotDisarmAnEarlierHungTransfer()
{
    Fixture f;
    f.request.processRequest(f.record(QStringLiteral("/orders/menu"), QStringLiteral("GET"), QString()));
    Transfer *orders = f.platform.transport.last();
    f.platform.scheduler.advance(4000);
    f.request.processRequest(f.record(
        QStringLiteral("/vendors/wait-time"), QStringLiteral("GET"), QStringLiteral("GetGlobalWaitTime")));
    Transfer *waitTime = f.platform.transport.last();
    waitTime->respond(200, R"({"waittime":5})");
    QCOMPARE(f.outcomes.size(), 1);

    // The first request started at 0 and the clock stands at 4000, so this reaches 9999, and the
    // next step its deadline at 10000.
    f.platform.scheduler.advance(5999);
    QCOMPARE(f.outcomes.size(), 1);
    f.platform.scheduler.advance(1);
    QCOMPARE(f.outcomes.size(), 2);
    QCOMPARE(f.outcomes[1].methodName, QStringLiteral("/orders/menu"));
    QCOMPARE(f.outcomes[1].statusDescription, RequestCompleteEvent::RESPONSE_TIMEOUT);
    QVERIFY(orders->closed);

    // And two hung transfers each end ten seconds after their own start.
    f.request.processRequest(f.record());
    // The two start at 10000 and 13000 ms. Moving on 7000 reaches 20000 and ends the first alone;
    // the second lasts until 23000.
    f.platform.scheduler.advance(3000);
    f.request.processRequest(f.record());
    f.platform.scheduler.advance(7000);
    QCOMPARE(f.outcomes.size(), 3);
    f.platform.scheduler.advance(2999);
    QCOMPARE(f.outcomes.size(), 3);
    f.platform.scheduler.advance(1);
    QCOMPARE(f.outcomes.size(), 4);
}

void TestServiceRequest::cancelActsOnTheTransferStartedLast()
{
    Fixture f;
    f.request.cancel(); // nothing in flight: nothing happens
    QCOMPARE(f.outcomes.size(), 0);

    const quint64 first = f.request.processRequest(f.record());
    const quint64 second = f.request.processRequest(f.record());
    // Both transfers are open here, and only the second may end.
    f.request.cancel();
    QCOMPARE(f.outcomes.size(), 1);
    QCOMPARE(f.outcomes[0].requestId, second);
    QCOMPARE(f.outcomes[0].status, 2);

    // The transfer started last has ended; an earlier one is not cancelled in its place.
    f.request.cancel();
    QCOMPARE(f.outcomes.size(), 1);
    // The earlier transfer is still live after both cancels and can be answered as usual.
    f.platform.transport.transfers().first()->respond(200, "{}");
    QCOMPARE(f.outcomes.size(), 2);
    QCOMPARE(f.outcomes[1].requestId, first);
    QCOMPARE(f.outcomes[1].status, 0);
}

// Compares whole logs line by line, so wording, tabs and order are all fixed here; a changed log
// message has to be changed in these lists too.
void TestServiceRequest::logLinesOfASuccessAndACancel()
{
    Fixture f;
    f.request.processRequest(f.record());
    f.platform.transport.last()->respond(200, R"({"a":1})");
    // Of the answer only its size is logged, 7 bytes for {"a":1}, and not its content.
    const QStringList success {
        "\tsending request to /orders/ready/7",
        "\tfinished sending request to /orders/ready/7",
        "\tserver response: 7 bytes",
        "Ending request for /orders/ready/7...",
        "\tStopping timeout timer for /orders/ready/7",
        "Request completed for /orders/ready/7",
    };
    QCOMPARE(f.log.lines(), success);

    f.log.clear();
    f.request.processRequest(f.record(QStringLiteral("/x"), QStringLiteral("GET")));
    f.request.cancel();
    // A cancelled transfer runs through the same ending lines as an answered one; "Request
    // cancelled." stands where the server's response would be.
    const QStringList cancelled {
        "\tsending request to /x",
        "\tfinished sending request to /x",
        "Request cancelled.",
        "Ending request for /x...",
        "\tStopping timeout timer for /x",
        "Request completed for /x",
    };
    QCOMPARE(f.log.lines(), cancelled);

    f.log.clear();
    f.request.processRequest(f.record(QStringLiteral("/x"), QStringLiteral("GET")));
    f.platform.transport.last()->failIo(5, QStringLiteral("Host unreachable"));
    // Skips the two lines about sending and takes the next three. The spelling "receieved" is what
    // the log holds and has to match it.
    QCOMPARE(f.log.lines().mid(2, 3),
        (QStringList { "ioError receieved: Host unreachable", "\terrorId: 5", "\ttype: ioError" }));
    f.log.clear();
    f.request.processRequest(f.record(QStringLiteral("/x"), QStringLiteral("GET")));
    f.platform.transport.last()->failSecurity(3, QStringLiteral("bad cert"));
    QVERIFY(f.log.contains(QStringLiteral("Security error received: bad cert")));
}

void TestServiceRequest::startFailureIsLoggedAndEndsAtOnce()
{
    Fixture f;
    f.platform.transport.setStartFailure(QStringLiteral("invalid address"));
    // Starts at -1 so that a listener that was never called differs from one that was called
    // before any outcome was stored.
    int seenDuringSend = -1;
    // Added after the fixture's own listener and expected to run after it, which is why it should
    // already find one outcome.
    f.request.addEventListener(
        RequestCompleteEvent::REQUEST_COMPLETE, [&](const Event &) { seenDuringSend = f.outcomes.size(); });
    f.request.processRequest(f.record());
    QCOMPARE(seenDuringSend, 1); // dispatched before processRequest returned
    QVERIFY(f.log.contains(QStringLiteral("Unable to send request /orders/ready/7, invalid address")));
    QVERIFY(!f.log.contains(QStringLiteral("\tfinished sending request to /orders/ready/7")));
    // A transfer that never started must not leave its timeout behind, or a second outcome would
    // follow ten seconds later.
    QCOMPARE(f.platform.scheduler.armedTimers(), 0);
}

// Goes through the different endings on one request object, then searches all the lines they left
// for the password, the encoded pair and the header's name.
void TestServiceRequest::noLogLineCarriesCredentials()
{
    Fixture f;
    const QString secret = QStringLiteral("pässw0rd:x");
    const QByteArray basic = QStringLiteral("vendor@example.com:pässw0rd:x").toUtf8().toBase64();
    for (Answer how : { Answer::Body200, Answer::Status401, Answer::Io, Answer::Security, Answer::Timeout,
             Answer::Cancel }) {
        f.request.processRequest(f.record());
        answer(f, how);
    }
    // Done last and outside the loop, since it changes the transport itself and not the answer to
    // one transfer.
    f.platform.transport.setStartFailure(QStringLiteral("no route"));
    f.request.processRequest(f.record());
    // With an empty log the loop below would pass without checking anything.
    QVERIFY(!f.log.lines().isEmpty());
    for (const QString &line : f.log.lines()) {
        QVERIFY2(!line.contains(secret), qPrintable(line));
        QVERIFY2(!line.contains(QString::fromLatin1(basic)), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("Authorization"), Qt::CaseInsensitive), qPrintable(line));
    }
}

// Does without the fixture, which holds its request by value; here the request has to go while the
// platform and its clock live on.
void TestServiceRequest::destroyingTheObjectClosesItsTransfers()
{
    TestPlatform platform;
    LogCapture log;
    auto request = std::make_unique<ServiceRequest>(QStringLiteral("u"), QStringLiteral("p"));
    OrderRequestModel r;
    r.methodName = QStringLiteral("/x");
    r.requestMethod = QStringLiteral("GET");
    request->processRequest(r);
    // A QPointer turns null when its object is deleted, so it can be asked about the transfer
    // after the owner has gone.
    QPointer<Transfer> t = platform.transport.last();
    request.reset();
    // No event loop has run since the reset, so the transfer must have been deleted at once, not
    // by a deferred delete.
    QVERIFY(!t); // closed and gone with its owner
    // Twice the deadline: a timer that outlived the request would fire here into a destroyed
    // object.
    platform.scheduler.advance(20000); // its timeout went with it too
}

QTEST_GUILESS_MAIN(TestServiceRequest)
#include "tst_servicerequest.moc"
