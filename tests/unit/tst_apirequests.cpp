/*
 * Checks the requests that OrdersListRequest, ReportRequest and OrderActionRequest hand to the
 * transport. Each test that sends creates a TestPlatform first, starts a request and then inspects
 * the last transfer recorded there, so nothing leaves the process. Where the outcome matters, the
 * test answers or cancels the transfer and collects the RequestCompleteEvent through a listener.
 * The API host is process-wide state in RuntimeConfig and is set before every test.
 */
#include "LogCapture.h"
#include "RuntimeConfig.h"
#include "TestPlatform.h"
#include "service/request/OrderActionRequest.h"
#include "service/request/OrdersListRequest.h"
#include "service/request/ReportRequest.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

// Every call the client makes: path, method, body and tag of each request kind, and the
// order identifier kept to one path segment.
class TestApiRequests : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row too, so the URLs compared below have a known host whatever ran
    // before.
    void init() { RuntimeConfig::setApiHost(QStringLiteral("api.test.example")); }

    void ordersListPath_data();
    void ordersListPath();
    void ordersRequestGoesOutWithTheCurrentUtcTime();
    void requestsOfTheKinds_data();
    void requestsOfTheKinds();
    void actionPathKeepsTheIdToOneSegment_data();
    void actionPathKeepsTheIdToOneSegment();
    void actionRequestSendsItsRecordUnchanged();
    void cancelLogsThePathBuiltLast();
};

void TestApiRequests::ordersListPath_data()
{
    QTest::addColumn<QString>("newest");
    QTest::addColumn<QString>("path");
    QTest::newRow("empty list") << ""
                                << "/orders/menu?utcts=2024-02-29T23:05:09Z";
    QTest::newRow("newest 0") << "0"
                              << "/orders/menu/0?utcts=2024-02-29T23:05:09Z";
    QTest::newRow("newest 1234") << "1234"
                                 << "/orders/menu/1234?utcts=2024-02-29T23:05:09Z";
}

void TestApiRequests::ordersListPath()
{
    QFETCH(QString, newest);
    QFETCH(QString, path);
    // To whole seconds, in UTC whatever zone the time came in.
    const QDateTime utc(QDate(2024, 2, 29), QTime(23, 5, 9, 999), Qt::UTC);
    // The 999 milliseconds are cut off, not rounded: 23:05:09.999 goes out as 23:05:09.
    QCOMPARE(OrdersListRequest::menuPath(newest, utc), path);
    // The same instant at ten hours east reads 1 March, 09:05:09. The path must still say 29
    // February, 23:05:09Z, so the conversion has to change the date as well as the hour.
    QCOMPARE(OrdersListRequest::menuPath(newest, utc.toOffsetFromUtc(3600 * 10)), path);
}

void TestApiRequests::ordersRequestGoesOutWithTheCurrentUtcTime()
{
    TestPlatform p;
    OrdersListRequest request(QStringLiteral("u"), QStringLiteral("p"));
    // The clock is read on both sides of the call because the time sent cannot be known exactly.
    // Whole seconds are compared, as the timestamp carries no fraction.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    request.sendMenuRequest(QStringLiteral("42"));
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    const QString url = p.transport.last()->request.url.toString();
    // Anchored at both ends, so an extra parameter, a fraction of a second or a zone other than Z
    // fails the match. The group captures the timestamp for the range check below.
    const QRegularExpression shape(QStringLiteral(
        R"(^https://api\.test\.example/1\.0/orders/menu/42\?utcts=(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)$)"));
    const QRegularExpressionMatch m = shape.match(url);
    QVERIFY2(m.hasMatch(), qPrintable(url));
    const qint64 sent = QDateTime::fromString(m.captured(1), Qt::ISODate).toSecsSinceEpoch();
    QVERIFY(sent >= before && sent <= after);
    // For the orders list, the order id of the request is the newest number passed in.
    QCOMPARE(request.orderId(), QStringLiteral("42"));
}

// Lets a data row name the call to make, since the calls differ in object and signature. The
// metatype declaration below allows it as a test data column.
enum class Call { Menu, WaitTimeRead, WaitTimeChange, Today, Yesterday, Accrued };
Q_DECLARE_METATYPE(Call)

void TestApiRequests::requestsOfTheKinds_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<qint64>("answerLimit");
    // Of all the rows this one alone expects the orders answer limit; the others expect the
    // general one.
    QTest::newRow("orders list") << Call::Menu << "/orders/menu" << QByteArray("GET") << QByteArray() << ""
                                 << OrderRequestModel::ORDERS_ANSWER_LIMIT_BYTES;
    QTest::newRow("wait time read") << Call::WaitTimeRead << "/vendors/wait-time" << QByteArray("GET")
                                    << QByteArray() << "GetGlobalWaitTime"
                                    << OrderRequestModel::ANSWER_LIMIT_BYTES;
    // Same path as the read, but a POST with the minutes as a JSON number. Its tag is empty where
    // the read has one, so the tag is what tells the two outcomes apart besides the method.
    QTest::newRow("wait time change")
        << Call::WaitTimeChange << "/vendors/wait-time" << QByteArray("POST") << QByteArray(R"({"time":25})")
        << "" << OrderRequestModel::ANSWER_LIMIT_BYTES;
    QTest::newRow("today") << Call::Today << "/orders/accrued/today" << QByteArray("GET") << QByteArray()
                           << "TodaysOrderSummary" << OrderRequestModel::ANSWER_LIMIT_BYTES;
    QTest::newRow("yesterday") << Call::Yesterday << "/orders/accrued/yesterday" << QByteArray("GET")
                               << QByteArray() << "YesterdaysOrderSummary"
                               << OrderRequestModel::ANSWER_LIMIT_BYTES;
    QTest::newRow("since last payment")
        << Call::Accrued << "/orders/accrued/since-last-payment" << QByteArray("GET") << QByteArray()
        << "AccruedOrderSummary" << OrderRequestModel::ANSWER_LIMIT_BYTES;
}

void TestApiRequests::requestsOfTheKinds()
{
    QFETCH(Call, call);
    QFETCH(QString, path);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    QFETCH(QString, tag);
    QFETCH(qint64, answerLimit);

    TestPlatform p;
    LogCapture log;
    OrdersListRequest orders(QStringLiteral("shop"), QStringLiteral("secret"));
    ReportRequest reports(QStringLiteral("shop"), QStringLiteral("secret"));
    // Holds copies, because a listener is only handed a reference to the event. Listening on both
    // objects means the size check below also catches a stray event from the one not used.
    QList<RequestCompleteEvent> outcomes;
    for (ServiceRequest *r : std::initializer_list<ServiceRequest *> { &orders, &reports })
        r->addEventListener(RequestCompleteEvent::REQUEST_COMPLETE,
            [&](const Event &e) { outcomes.append(*e.as<RequestCompleteEvent>()); });
    switch (call) {
    case Call::Menu:
        orders.sendMenuRequest(QString());
        break;
    case Call::WaitTimeRead:
        orders.getGlobalWaitTimeRequest();
        break;
    case Call::WaitTimeChange:
        orders.sendGlobalWaitTimeRequest(25);
        break;
    case Call::Today:
        reports.getTodaysOrderSummary();
        break;
    case Call::Yesterday:
        reports.getYesterdaysOrderSummary();
        break;
    case Call::Accrued:
        reports.getAccruedOrderSummary();
        break;
    }
    ScriptedHttpTransport::Transfer *t = p.transport.last();
    QCOMPARE(t->request.url.path(), QStringLiteral("/1.0") + path);
    QCOMPARE(t->request.method, method);
    QCOMPARE(t->request.body, body);
    QCOMPARE(t->request.maxBodyBytes, answerLimit);
    // HTTP basic authentication: the base64 form of "shop:secret", taken from the constructor
    // arguments.
    QCOMPARE(t->header("Authorization"), "Basic " + QByteArray("shop:secret").toBase64());
    // The answer is delivered within this call, so the outcome can be checked next without running
    // an event loop.
    t->respond(200, "{}");
    QCOMPARE(outcomes.size(), 1);
    // The event's order id field carries the tag for calls that concern no single order.
    QCOMPARE(outcomes[0].orderId, tag);
    QCOMPARE(outcomes[0].requestMethod, QString::fromLatin1(method));
}

void TestApiRequests::actionPathKeepsTheIdToOneSegment_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("addressable");
    QTest::newRow("number") << "1234"
                            << "/1.0/orders/accept/1234" << true;
    // Each slash becomes %2F, so the dots stay inside one segment and cannot climb to
    // /vendors/wait-time.
    QTest::newRow("slash") << "12/../../vendors/wait-time"
                           << "/1.0/orders/accept/12%2F..%2F..%2Fvendors%2Fwait-time" << true;
    QTest::newRow("query and fragment") << "5?x=1#y"
                                        << "/1.0/orders/accept/5%3Fx%3D1%23y" << true;
    // Escaped byte by byte in UTF-8: ü gives C3 BC and the blank 20.
    QTest::newRow("blank and unicode") << "ü 1"
                                       << "/1.0/orders/accept/%C3%BC%201" << true;
    // The percent sign itself is escaped to %25. Left alone, "%2F" would reach the server as a
    // slash.
    QTest::newRow("percent") << "%2F"
                             << "/1.0/orders/accept/%252F" << true;
    // Dots need no escaping in a URL, so encoding cannot keep "." or ".." from being read as path
    // steps. Such ids are refused instead.
    QTest::newRow("dot dot") << ".."
                             << "" << false;
    QTest::newRow("dot") << "."
                         << "" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
}

void TestApiRequests::actionPathKeepsTheIdToOneSegment()
{
    QFETCH(QString, id);
    QFETCH(QString, path);
    QFETCH(bool, addressable);
    QCOMPARE(OrderActionRequest::isAddressable(id), addressable);
    // There is no request to look at for a refused id; the path column of these rows is just a
    // filler.
    if (!addressable)
        return;
    TestPlatform p;
    OrderActionRequest request(QStringLiteral("u"), QStringLiteral("p"));
    OrderRequestModel record;
    record.methodName = OrderActionRequest::actionPath(OrderActionRequest::ACCEPT, id);
    record.requestMethod = QStringLiteral("PUT");
    request.sendRequest(record);
    const QUrl sent = p.transport.last()->request.url;
    // Asks for the encoded form, since the decoded path would show "%2F" and "/" alike and hide
    // the difference under test.
    QCOMPARE(sent.path(QUrl::FullyEncoded), path);
    QVERIFY(!sent.hasQuery());
    QVERIFY(!sent.hasFragment());
    QCOMPARE(sent.host(), QStringLiteral("api.test.example"));
}

// The constructor gets other credentials than the record, so the header at the end shows which of
// the two is used.
void TestApiRequests::actionRequestSendsItsRecordUnchanged()
{
    TestPlatform p;
    OrderActionRequest request(QStringLiteral("u"), QStringLiteral("p"));
    OrderRequestModel record;
    record.userName = QStringLiteral("recordUser");
    record.password = QStringLiteral("recordPass");
    record.orderId = QStringLiteral("77");
    record.methodName = QStringLiteral("/orders/reject/77");
    record.requestMethod = QStringLiteral("PUT");
    // Empty but not null: the body must still carry the reason key with an empty text.
    record.rejectReason = QStringLiteral("");
    request.sendRequest(record);
    QCOMPARE(request.orderId(), QStringLiteral("77"));
    QCOMPARE(request.orderRequest().methodName, record.methodName);
    QCOMPARE(p.transport.last()->request.body, QByteArray(R"({"reason":""})"));
    QCOMPARE(p.transport.last()->request.maxBodyBytes, OrderRequestModel::ANSWER_LIMIT_BYTES);
    // The record's credentials are the ones sent.
    QCOMPARE(p.transport.last()->header("Authorization"),
        "Basic " + QByteArray("recordUser:recordPass").toBase64());
}

void TestApiRequests::cancelLogsThePathBuiltLast()
{
    TestPlatform p;
    LogCapture log;
    OrdersListRequest orders(QStringLiteral("u"), QStringLiteral("p"));
    ReportRequest reports(QStringLiteral("u"), QStringLiteral("p"));
    int cancelled = 0;
    for (ServiceRequest *r : std::initializer_list<ServiceRequest *> { &orders, &reports })
        r->addEventListener(RequestCompleteEvent::REQUEST_COMPLETE,
            [&](const Event &e) { cancelled += e.as<RequestCompleteEvent>()->isCancelled(); });
    // Two calls on one object, then one cancel. The log must name the wait time path, the later of
    // the two, and not the orders list.
    orders.sendMenuRequest(QString());
    orders.getGlobalWaitTimeRequest();
    orders.cancelRequest();
    reports.getYesterdaysOrderSummary();
    reports.cancelRequest();
    QVERIFY(log.contains(QStringLiteral("cancelling request loader for /vendors/wait-time...")));
    QVERIFY(
        log.contains(QStringLiteral("cancelling report request loader for /orders/accrued/yesterday...")));
    // One cancelled outcome from each object: three requests were started, two were cancelled and
    // one is left open.
    QCOMPARE(cancelled, 2);
    QCOMPARE(p.transport.open().size(), 1); // the orders request, started first, still runs
}

// These tests get a core application without any GUI.
QTEST_GUILESS_MAIN(TestApiRequests)
#include "tst_apirequests.moc"
