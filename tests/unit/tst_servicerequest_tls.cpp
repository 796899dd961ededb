/*
 * Drives ServiceRequest through real TLS connections and checks the RequestCompleteEvent that
 * comes back, both for ordinary answers and for broken, oversized or silent ones. A typical test
 * builds a NetworkFixture, starts a TlsTestServer through it, attaches an Outcomes to the request
 * and only then calls processRequest. The fixture also writes the server's address and CA into
 * RuntimeConfig, which is how the request finds and accepts the server. Waiting spins the Qt event
 * loop, so the checks on recorded requests and log lines come after a wait. The two deadline tests
 * keep the platform's virtual clock and step it by hand.
 */
#include "LogCapture.h"
#include "NetworkHttpTransport.h"
#include "RuntimeConfig.h"
#include "TestPlatform.h"
#include "TlsTestServer.h"
#include "service/request/ServiceRequest.h"

#include <QSignalSpy>
#include <QTest>

// The request layer over the real network transport against an HTTPS server on loopback:
// each kind of answer gives its outcome exactly once, with the right headers sent, and
// nothing but the configured CA is trusted.
namespace {

using Reply = TlsTestServer::Reply;

// Real network and, unless a test asks for virtual time, real timers; memory storage.
struct NetworkFixture
{
    // The members are constructed before this body runs, so the instances are cleared after
    // TestPlatform has been set up. With realTime false the scheduler is left alone, and a test
    // then moves time with platform.scheduler.advance().
    explicit NetworkFixture(bool realTime = true)
    {
        HttpTransport::setInstance(nullptr);
        if (realTime)
            Scheduler::setInstance(nullptr);
    }

    // Must succeed before processRequest, as it supplies both the host and the CA for the
    // connection. False means that either the server did not start or the CA file was not
    // accepted, so callers wrap it in QVERIFY.
    bool startServer(TlsTestServer &server)
    {
        QString error;
        if (!server.start(&error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        // Set after start() has succeeded, because the address includes the port the server
        // listens on.
        RuntimeConfig::setApiHost(server.hostAndPort());
        return RuntimeConfig::setCaFile(TestCertificates::get()->caFile, &error);
    }

    TestPlatform platform;
    LogCapture log;
};

// Keeps every completion event in a list rather than a flag, so a second event for the same
// request shows up as a size of 2. Build it before processRequest, or an early outcome would be
// missed. The listener holds this object's address, so the object must stay where it is.
struct Outcomes
{
    explicit Outcomes(ServiceRequest &request)
    {
        // The event is copied, so a test can still read it after the listener has returned.
        request.addEventListener(RequestCompleteEvent::REQUEST_COMPLETE,
            [this](const Event &e) { list.append(*e.as<RequestCompleteEvent>()); });
    }
    // Returns at the first outcome and does not linger for a second one. The default of 20 seconds
    // is longer than the ten-second request deadline, so a stalled request ends as a timeout
    // outcome here and not as a failed wait.
    bool waitForOne(int ms = 20000)
    {
        return QTest::qWaitFor([this] { return !list.isEmpty(); }, ms);
    }
    QList<RequestCompleteEvent> list;
};

// The wait time of 15 is what a PUT sends as {"eta":15}; it stays set for GET records too, which
// lets getSendsNoBody show that it is left out. The non-ASCII letter in the password makes the
// encoding of the credentials matter.
OrderRequestModel record(const QString &method, const QString &path = QStringLiteral("/orders/accept/12"))
{
    OrderRequestModel r;
    r.userName = QStringLiteral("cafe@example.com");
    r.password = QStringLiteral("s3cret pässword");
    r.methodName = path;
    r.requestMethod = method;
    r.orderId = QStringLiteral("12");
    r.orderEstimatedWaitTimeMinutes = 15;
    return r;
}

} // namespace

class TestServiceRequestTls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void answersGiveTheirOutcomes_data();
    void answersGiveTheirOutcomes();
    void headersAndBodyReachTheServer();
    void getSendsNoBody();
    void untrustedCertificateIsASecurityFailure();
    void connectionRefusedIsAnIoFailure();
    void answerIsBoundedAsItArrives_data();
    void answerIsBoundedAsItArrives();
    void deadlineRunsToTheEndOfTheBody();
    void silentServerTimesOutAfterTenSeconds();
};

// Qt Test runs this first and skips the test functions if it fails. That is why startServer can
// dereference TestCertificates::get() without checking it again.
void TestServiceRequestTls::initTestCase()
{
    QString error;
    if (!TestCertificates::get(&error))
        QFAIL(qPrintable(error));
}

// Qt Test pairs this with answersGiveTheirOutcomes by the _data suffix and runs that test once per
// row. The first four columns shape the server's reply, the last two are what the client must
// report.
void TestServiceRequestTls::answersGiveTheirOutcomes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("extraHeader");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("httpStatus");

    using E = RequestCompleteEvent;
    // A row value must have its column's type, so the enumerator is turned into an int here and
    // back into a Kind in the handler.
    const int answer = Reply::Answer;
    QTest::newRow("200 with body") << answer << 200 << QByteArray(R"({"status":"SUCCESS"})") << QByteArray()
                                   << E::RESPONSE_SUCCESS << 200;
    // The same status as the row above but no body: a 200 alone does not count as success.
    QTest::newRow("200 empty") << answer << 200 << QByteArray() << QByteArray() << E::RESPONSE_FAIL << 200;
    QTest::newRow("401 with a Basic challenge")
        << answer << 401 << QByteArray("denied") << QByteArray(R"(WWW-Authenticate: Basic realm="x")")
        << E::RESPONSE_LOGIN_ERROR << 401;
    // The expected status is the redirect's own 301. Following the Location would lead to another
    // address and end in a different outcome.
    QTest::newRow("301 with a Location")
        << answer << 301 << QByteArray() << QByteArray("Location: https://127.0.0.1:1/elsewhere")
        << E::RESPONSE_LOGIN_ERROR << 301;
    QTest::newRow("500") << answer << 500 << QByteArray("oops") << QByteArray() << E::RESPONSE_FAIL << 500;
    // No status line ever arrives, so the reported HTTP status is 0.
    QTest::newRow("connection reset")
        << int(Reply::Reset) << 0 << QByteArray() << QByteArray() << E::RESPONSE_IO_ERROR << 0;
}

void TestServiceRequestTls::answersGiveTheirOutcomes()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, extraHeader);
    QFETCH(QString, description);
    QFETCH(int, httpStatus);

    NetworkFixture f;
    TlsTestServer server;
    QVERIFY(f.startServer(server));
    // The handler captures the fetched row by reference, which works because those locals outlive
    // the server.
    server.setHandler([&](const TlsTestServer::Request &) {
        Reply r = Reply::answer(status, body);
        // Reply::answer() fills in status and body first; the row's kind then replaces its kind,
        // which matters for the reset row.
        r.kind = Reply::Kind(kind);
        if (!extraHeader.isEmpty()) {
            // Splits at the first colon and skips the colon and one space. For the Location row
            // the colon is at 8 and the value starts at 10, so the later colons of the URL stay in
            // the value.
            const int colon = extraHeader.indexOf(':');
            r.headers.append({ extraHeader.left(colon), extraHeader.mid(colon + 2) });
        }
        return r;
    });
    ServiceRequest request(QStringLiteral("cafe@example.com"), QStringLiteral("s3cret pässword"));
    Outcomes outcomes(request);
    request.processRequest(record(QStringLiteral("PUT")));
    QVERIFY(outcomes.waitForOne());

    QCOMPARE(outcomes.list.size(), 1);
    QCOMPARE(outcomes.list[0].statusDescription, description);
    QCOMPARE(outcomes.list[0].httpStatus, httpStatus);
    if (kind == Reply::Answer)
        QCOMPARE(outcomes.list[0].responseData, QString::fromUtf8(body));
    // A challenge is not answered and a redirect not followed: Qt would have made its second
    // attempt before reporting the end, so one request only. (On a
    // reset before any answer Qt itself sends the request again a few times.)
    if (kind == Reply::Answer)
        QCOMPARE(server.requests().size(), 1);
}

// Sets no handler, so it relies on the server's default reply being one that counts as a success.
void TestServiceRequestTls::headersAndBodyReachTheServer()
{
    NetworkFixture f;
    TlsTestServer server;
    QVERIFY(f.startServer(server));
    ServiceRequest request(QStringLiteral("cafe@example.com"), QStringLiteral("s3cret pässword"));
    Outcomes outcomes(request);
    request.processRequest(record(QStringLiteral("PUT")));
    QVERIFY(outcomes.waitForOne());
    QCOMPARE(outcomes.list[0].statusDescription, RequestCompleteEvent::RESPONSE_SUCCESS);

    QCOMPARE(server.requests().size(), 1);
    const TlsTestServer::Request &seen = server.requests().first();
    QCOMPARE(seen.method, QByteArray("PUT"));
    // The record holds only /orders/accept/12; the request layer puts the /1.0 in front.
    QCOMPARE(seen.target, QByteArray("/1.0/orders/accept/12"));
    // The credentials are turned into UTF-8 before Base64, so the "ä" counts as the two bytes C3
    // A4. A Latin-1 encoding would give another header and fail here.
    QCOMPARE(seen.header("Authorization"),
        "Basic " + QStringLiteral("cafe@example.com:s3cret pässword").toUtf8().toBase64());
    QCOMPARE(seen.header("X-CVL-CLIENT"), QByteArray("VENDOR"));
    // The header must be sent even though its value is empty, so its presence is checked apart
    // from its value.
    QVERIFY(seen.hasHeader("X-CVL-VERSION"));
    QCOMPARE(seen.header("X-CVL-VERSION"), QByteArray());
    QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(seen.body, QByteArray(R"({"eta":15})"));
}

void TestServiceRequestTls::getSendsNoBody()
{
    NetworkFixture f;
    TlsTestServer server;
    QVERIFY(f.startServer(server));
    ServiceRequest request(QStringLiteral("u"), QStringLiteral("p"));
    Outcomes outcomes(request);
    request.processRequest(
        record(QStringLiteral("GET"), QStringLiteral("/orders/menu?utcts=2024-01-01T00:00:00Z")));
    QVERIFY(outcomes.waitForOne());
    const TlsTestServer::Request &seen = server.requests().first();
    QCOMPARE(seen.method, QByteArray("GET"));
    // The query must arrive as written, with the colons of the timestamp not percent-encoded.
    QCOMPARE(seen.target, QByteArray("/1.0/orders/menu?utcts=2024-01-01T00:00:00Z"));
    QVERIFY(seen.body.isEmpty());
    QVERIFY(!seen.hasHeader("Content-Type"));
}

void TestServiceRequestTls::untrustedCertificateIsASecurityFailure()
{
    NetworkFixture f;
    // The server presents the untrusted identity while startServer still configures the usual CA
    // file, so starting succeeds and the failure comes in the client's handshake.
    TlsTestServer server(TlsTestServer::Identity::Untrusted);
    QVERIFY(f.startServer(server));
    ServiceRequest request(QStringLiteral("u"), QStringLiteral("p"));
    Outcomes outcomes(request);
    request.processRequest(record(QStringLiteral("PUT")));
    QVERIFY(outcomes.waitForOne());
    QCOMPARE(outcomes.list.size(), 1);
    // A certificate failure has its own outcome with a security text, distinct from the I/O error
    // of a refused connection.
    QCOMPARE(outcomes.list[0].statusDescription, RequestCompleteEvent::RESPONSE_SERVICE_ERROR);
    QVERIFY(!outcomes.list[0].securityErrorText.isEmpty());
    QVERIFY(server.requests().isEmpty()); // nothing was sent over the untrusted channel
}

void TestServiceRequestTls::connectionRefusedIsAnIoFailure()
{
    NetworkFixture f;
    // A server is started just to obtain a port and is destroyed at the end of the inner block,
    // which leaves a port with nothing listening on it.
    quint16 port = 0;
    {
        TlsTestServer gone;
        QVERIFY(f.startServer(gone));
        port = gone.serverPort();
    }
    RuntimeConfig::setApiHost(QStringLiteral("127.0.0.1:%1").arg(port));
    ServiceRequest request(QStringLiteral("u"), QStringLiteral("p"));
    Outcomes outcomes(request);
    request.processRequest(record(QStringLiteral("GET")));
    QVERIFY(outcomes.waitForOne());
    QCOMPARE(outcomes.list[0].statusDescription, RequestCompleteEvent::RESPONSE_IO_ERROR);
    QVERIFY(outcomes.list[0].ioErrorId != 0);
}

namespace {

// What a server sends for Content-Encoding: gzip (RFC 1952), from zlib's stream as Qt makes
// it: a fixed header, the raw deflate data, the CRC-32 and the length of the original.
QByteArray gzip(const QByteArray &data)
{
    // gzip and zlib wrap the same deflate data differently, so the zlib wrapping is taken off and
    // a gzip one put on. qCompress puts a 4-byte length in front of the zlib stream.
    const QByteArray zlib = qCompress(data, 9).mid(4); // after Qt's length prefix
    // Two header bytes and four checksum bytes make the 6: a stream of 100 bytes gives 94,
    // starting at offset 2.
    const QByteArray deflate = zlib.mid(2, zlib.size() - 6); // without zlib's header and Adler-32
    // gzip ends in a CRC-32 where zlib has Adler-32, so it is computed here over the uncompressed
    // data, starting from all ones and inverted at the end.
    quint32 crc = 0xffffffffU;
    for (const char c : data) {
        // The cast to quint8 keeps a byte of 0x80 or more from being sign-extended into the upper
        // bits.
        crc ^= quint8(c);
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
    }
    crc = ~crc;
    // Lowest byte first, as gzip wants: 4194304 (0x00400000) becomes 00 00 40 00.
    auto le32 = [](quint32 v) {
        QByteArray out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[i] = char((v >> (8 * i)) & 0xff);
        return out;
    };
    // The length of 10 is needed because the header contains zero bytes; without it the literal
    // would be cut after its third byte.
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + deflate + le32(crc)
        + le32(quint32(data.size()));
}

} // namespace

void TestServiceRequestTls::answerIsBoundedAsItArrives_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QByteArray>("body"); // as decoded
    QTest::addColumn<bool>("gzipped");
    QTest::addColumn<QString>("refusal"); // the warning's text after the path; empty: taken

    using M = OrderRequestModel;
    const int answer = Reply::Answer;
    // One byte over and exactly at the limit mark the edge: 1048577 bytes are refused, 1048576 are
    // taken.
    const QByteArray over(M::ANSWER_LIMIT_BYTES + 1, ' ');
    const QByteArray atLimit(M::ANSWER_LIMIT_BYTES, ' ');
    QTest::newRow("Content-Length over") << answer << M::ANSWER_LIMIT_BYTES << over << false
                                         << "Content-Length 1048577 is over the limit of 1048576 bytes";
    QTest::newRow("at the limit") << answer << M::ANSWER_LIMIT_BYTES << atLimit << false << "";
    // Three times the ordinary limit passes because the request itself carries a larger one, so
    // the bound belongs to the request and is not fixed in the transport.
    QTest::newRow("orders answer past the other limit")
        << answer << M::ORDERS_ANSWER_LIMIT_BYTES << QByteArray(3 * M::ANSWER_LIMIT_BYTES, ' ') << false
        << "";
    // The body column is unused here, as the server keeps sending. With no announced length to
    // judge by, the refusal must come from counting what arrives.
    QTest::newRow("chunked body growing over")
        << int(Reply::Endless) << M::ANSWER_LIMIT_BYTES << QByteArray() << false << "more than 1048576 bytes";
    // A few kilobytes on the wire that unpack to four times the limit.
    QTest::newRow("gzip body growing over")
        << answer << M::ANSWER_LIMIT_BYTES << QByteArray(4 * M::ANSWER_LIMIT_BYTES, ' ') << true
        << "more than 1048576 bytes";
    // Together with the row above this shows that decoded bytes are counted, not those on the
    // wire, and that equality is still allowed.
    QTest::newRow("gzip body at the limit") << answer << M::ANSWER_LIMIT_BYTES << atLimit << true << "";
}

void TestServiceRequestTls::answerIsBoundedAsItArrives()
{
    QFETCH(int, kind);
    QFETCH(qint64, limit);
    QFETCH(QByteArray, body);
    QFETCH(bool, gzipped);
    QFETCH(QString, refusal);

    NetworkFixture f;
    TlsTestServer server;
    QVERIFY(f.startServer(server));
    server.setHandler([&](const TlsTestServer::Request &) {
        Reply r = Reply::answer(200, gzipped ? gzip(body) : body);
        r.kind = Reply::Kind(kind);
        if (gzipped)
            r.headers.append({ QByteArray("Content-Encoding"), QByteArray("gzip") });
        return r;
    });
    ServiceRequest request(QStringLiteral("u"), QStringLiteral("p"));
    Outcomes outcomes(request);
    OrderRequestModel r = record(QStringLiteral("GET"), QStringLiteral("/vendors/wait-time"));
    r.answerLimitBytes = limit;
    request.processRequest(r);
    QVERIFY(outcomes.waitForOne());
    QCOMPARE(outcomes.list.size(), 1);
    const RequestCompleteEvent &outcome = outcomes.list[0];
    // An empty refusal marks a row that must be taken whole; the remaining checks are for refused
    // answers.
    if (refusal.isEmpty()) {
        QCOMPARE(outcome.statusDescription, RequestCompleteEvent::RESPONSE_SUCCESS);
        // The sizes can be compared because the bodies are spaces, one byte and one character
        // each.
        QCOMPARE(outcome.responseData.size(), body.size());
        return;
    }
    QCOMPARE(outcome.statusDescription, RequestCompleteEvent::RESPONSE_IO_ERROR);
    QCOMPARE(outcome.status, RequestCompleteEvent::RESPONSE_STATUS_CODE_FAILURE);
    QCOMPARE(outcome.ioErrorId, HttpTransfer::ANSWER_TOO_LARGE_ERROR);
    const QString prefix = QStringLiteral("Answer to /vendors/wait-time refused: ");
    // A refusal must log exactly one warning, naming the request's path, and the general I/O error
    // line must not appear beside it.
    const QStringList warnings = f.log.matching(prefix);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(prefix + refusal), qPrintable(warnings[0]));
    QVERIFY(f.log.matching(QStringLiteral("ioError receieved")).isEmpty());
}

void TestServiceRequestTls::deadlineRunsToTheEndOfTheBody()
{
    // A byte now and then keeps no watch alive: ten seconds from the start, the transfer
    // ends whatever has come. Virtual time for the deadline, the real network for the data.
    NetworkFixture f(false);
    TlsTestServer server;
    QVERIFY(f.startServer(server));
    server.setHandler([](const TlsTestServer::Request &) { return Reply::of(Reply::HeadersOnly); });
    ServiceRequest request(QStringLiteral("u"), QStringLiteral("p"));
    Outcomes outcomes(request);
    request.processRequest(record(QStringLiteral("GET"), QStringLiteral("/vendors/wait-time")));
    // Virtual time stands still until the request has reached the server, so connecting and the
    // handshake use up none of the ten seconds.
    QVERIFY(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 20000));
    for (int second = 1; second <= 10; ++second) {
        server.sendMore("x");
        // Real time for the byte to cross the network before the virtual clock moves on.
        QTest::qWait(30);
        // Nine steps of 1000 and a last one of 999 stop the clock at 9999 ms, one short of the
        // deadline.
        f.platform.scheduler.advance(1000 - (second == 10 ? 1 : 0));
    }
    QTest::qWait(50);
    QVERIFY(outcomes.list.isEmpty());
    f.platform.scheduler.advance(1);
    // No event loop runs between advance() and this check, so the outcome must be delivered within
    // the call.
    QCOMPARE(outcomes.list.size(), 1);
    QCOMPARE(outcomes.list[0].statusDescription, RequestCompleteEvent::RESPONSE_TIMEOUT);
    // The headers had arrived before the deadline, so the timeout still reports their status.
    QCOMPARE(outcomes.list[0].httpStatus, 200);
    QVERIFY(f.log.contains(QStringLiteral("Request timed out")));
}

void TestServiceRequestTls::silentServerTimesOutAfterTenSeconds()
{
    NetworkFixture f(false);
    TlsTestServer server;
    QVERIFY(f.startServer(server));
    server.setHandler([](const TlsTestServer::Request &) { return Reply::of(Reply::NeverAnswer); });
    ServiceRequest request(QStringLiteral("u"), QStringLiteral("p"));
    Outcomes outcomes(request);
    request.processRequest(record(QStringLiteral("GET")));
    QVERIFY(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 20000));
    // Checks both sides of the deadline: nothing at 9999 ms, the timeout at 10000.
    f.platform.scheduler.advance(9999);
    QTest::qWait(50);
    QVERIFY(outcomes.list.isEmpty());
    f.platform.scheduler.advance(1);
    QCOMPARE(outcomes.list.size(), 1);
    QCOMPARE(outcomes.list[0].statusDescription, RequestCompleteEvent::RESPONSE_TIMEOUT);
    // A timeout must not lead to a second attempt.
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(f.log.contains(QStringLiteral("Request timed out")));
}

// Gives the tests a QCoreApplication, and so an event loop for the network, without needing a
// display. The .moc include below is required because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestServiceRequestTls)
#include "tst_servicerequest_tls.moc"
