/*
 * Checks the values that OrderServiceEvent, RequestCompleteEvent and VendorModel hold once
 * constructed, copied or parsed, without any network. An OrderServiceEvent takes its type, data
 * and order ID, and its action answer is derived from the data, falling back to the order ID when
 * the data holds no JSON object. The tests follow that derivation through construction, copy,
 * assignment and clone. The last pair covers how a vendor record is read from an orders answer,
 * including its defaults.
 */
#include "event/OrderServiceEvent.h"
#include "event/RequestCompleteEvent.h"
#include "model/VendorModel.h"

#include <QTest>

// The events that carry the service connection's news: their fixed type texts, and the
// action answer read from the data of each event and again by each copy.
class TestServiceEvents : public QObject
{
    Q_OBJECT
private slots:
    void typeTexts();
    void actionAnswerIsReadFromTheData_data();
    void actionAnswerIsReadFromTheData();
    void copiesReadTheAnswerAgain();
    void cloneKeepsTypeDataAndOrder();
    void vendorRecordOfAnOrdersAnswer_data();
    void vendorRecordOfAnOrdersAnswer();
};

void TestServiceEvents::typeTexts()
{
    const QStringList expected {
        "loginSuccessEvent",
        "loginUnsuccessfulEvent",
        "connectionSuccessfulEvent",
        "connectionLostEvent",
        "noConnectionEvent",
        "orderDataRetrievedEvent",
        "waitTimeDataRetrievedEvent",
        "serviceErrorEvent",
        "actionResponseRetrievedEvent",
        "cancelRequestEvent",
        "reportDataRetrievedEvent",
        "orderStatusReportedEvent",
        "actionRefusedEvent",
        "actionDroppedEvent",
    };
    // Compares the whole list, so order and number count as well as the texts: a new event type
    // must be added here at its place.
    QCOMPARE(OrderServiceEvent::allTypes(), expected);
    // For these constants the name and the text differ, so each is pinned on its own.
    QCOMPARE(OrderServiceEvent::CANCELING_REQUEST_EVENT, QStringLiteral("cancelRequestEvent"));
    QCOMPARE(OrderServiceEvent::ACTION_RESPONSE_RECEIVED, QStringLiteral("actionResponseRetrievedEvent"));
    QCOMPARE(RequestCompleteEvent().type(), QStringLiteral("RequestCompleteEvent"));
    // Texts are compared letter by letter, so the constant must keep exactly this spelling.
    QCOMPARE(RequestCompleteEvent::RESPONSE_IO_ERROR, QStringLiteral("ResonseIOError"));
}

// The test creates each event with order ID 99. An expected soId of 99 therefore means the
// fallback was used, while 12 in the first row shows that an ID in the data wins.
void TestServiceEvents::actionAnswerIsReadFromTheData_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("soId");
    QTest::addColumn<QString>("soStatus");

    QTest::newRow("answer") << QVariant(
        QString(R"({"status":"SUCCESS","so_id":"12","so_status":"ACCEPTED","user_id":"u"})"))
                            << "SUCCESS"
                            << "12"
                            << "ACCEPTED";
    // A JSON number must become plain digits. Seven digits are enough to expose Qt's default
    // number formatting, which would give 1.23457e+06.
    QTest::newRow("numeric so_id") << QVariant(QString(R"({"status":"FAILED","so_id":1234567})")) << "FAILED"
                                   << "1234567"
                                   << "";
    // Otherwise an empty record naming the event's order.
    QTest::newRow("failure text") << QVariant(QString("certificate untrusted")) << ""
                                  << "99"
                                  << "";
    // Valid JSON, but not an object, so it is treated like plain text.
    QTest::newRow("list") << QVariant(QString("[1,2]")) << ""
                          << "99"
                          << "";
    QTest::newRow("empty") << QVariant(QString("")) << ""
                           << "99"
                           << "";
    // An invalid QVariant, as opposed to the empty string of the row above; both must give the
    // same record.
    QTest::newRow("no data") << QVariant() << ""
                             << "99"
                             << "";
}

void TestServiceEvents::actionAnswerIsReadFromTheData()
{
    QFETCH(QVariant, data);
    QFETCH(QString, status);
    QFETCH(QString, soId);
    QFETCH(QString, soStatus);
    const OrderServiceEvent e(OrderServiceEvent::ACTION_RESPONSE_RECEIVED, data, QStringLiteral("99"));
    QCOMPARE(e.actionResponseModel.status, status);
    QCOMPARE(e.actionResponseModel.so_id, soId);
    QCOMPARE(e.actionResponseModel.so_status, soStatus);
    QCOMPARE(e.orderId, QStringLiteral("99"));
}

void TestServiceEvents::copiesReadTheAnswerAgain()
{
    OrderServiceEvent original(OrderServiceEvent::ACTION_RESPONSE_RECEIVED,
        QString(R"({"status":"SUCCESS","so_id":"5"})"), QStringLiteral("5"));
    // Alters only the parsed record and not the data behind it, so a copy that read the data again
    // shows SUCCESS, while a memberwise copy would show this text.
    original.actionResponseModel.status = QStringLiteral("changed by a listener");
    const OrderServiceEvent copy(original);
    QCOMPARE(copy.actionResponseModel.status, QStringLiteral("SUCCESS"));
    // Starts with another type and no data, so the checks show that assignment replaces the type
    // as well as the answer.
    OrderServiceEvent assigned(OrderServiceEvent::NO_CONNECTION_EVENT);
    assigned = original;
    QCOMPARE(assigned.type(), OrderServiceEvent::ACTION_RESPONSE_RECEIVED);
    QCOMPARE(assigned.actionResponseModel.status, QStringLiteral("SUCCESS"));
}

void TestServiceEvents::cloneKeepsTypeDataAndOrder()
{
    // With empty data there is no so_id to read, so the clone's record must name order 8 from the
    // event itself.
    OrderServiceEvent e(OrderServiceEvent::CANCELING_REQUEST_EVENT, QString(""), QStringLiteral("8"));
    e.action = QStringLiteral("accept"); // the facade forwards clones: a refusal keeps its action
    const std::unique_ptr<Event> c = e.clone();
    const auto *copy = c->as<OrderServiceEvent>();
    // as() gives null if the clone is of another type; checking it first turns that into a failed
    // test and not a crash.
    QVERIFY(copy);
    QCOMPARE(copy->type(), OrderServiceEvent::CANCELING_REQUEST_EVENT);
    QCOMPARE(copy->orderId, QStringLiteral("8"));
    QCOMPARE(copy->actionResponseModel.so_id, QStringLiteral("8"));
    QCOMPARE(copy->dataText(), QStringLiteral(""));
    QCOMPARE(copy->action, QStringLiteral("accept"));
}

// A missing is_open counts as open, but once the key is present only the exact text "true" does:
// the boolean true, "TRUE", 1 and null all give closed.
void TestServiceEvents::vendorRecordOfAnOrdersAnswer_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("vendorId");
    QTest::newRow("text true") << R"({"vendor_id":"v1","is_open":"true","order":[]})" << true << "v1";
    QTest::newRow("text false") << R"({"vendor_id":"v1","is_open":"false"})" << false << "v1";
    QTest::newRow("boolean true") << R"({"vendor_id":"v1","is_open":true})" << false << "v1";
    QTest::newRow("text TRUE") << R"({"is_open":"TRUE"})" << false << "";
    QTest::newRow("number 1") << R"({"is_open":1})" << false << "";
    QTest::newRow("null") << R"({"is_open":null})" << false << "";
    // Shows two rules at once: the default for is_open, and a numeric vendor_id turned into text.
    QTest::newRow("missing") << R"({"vendor_id":57})" << true << "57";
    // Text that does not parse gives the same defaults as an object without the keys: open, with
    // an empty ID.
    QTest::newRow("not JSON") << "<html>" << true << "";
}

void TestServiceEvents::vendorRecordOfAnOrdersAnswer()
{
    QFETCH(QString, json);
    const VendorModel vendor = VendorModel::fromJSON(json);
    // QTEST fetches the expected value from the named column itself, so only json needs a QFETCH.
    QTEST(vendor.is_open, "open");
    QTEST(vendor.vendor_id, "vendorId");
}

QTEST_GUILESS_MAIN(TestServiceEvents)
#include "tst_servicerequestevents.moc"
