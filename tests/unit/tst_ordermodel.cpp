/*
 * Checks how an orders payload becomes a list of shared order records, and how those records
 * behave once they exist. Text goes through OrderModel::fromJSON, which yields either a list or no
 * value plus an error message. The conversion tests build one order object, wrap it with
 * payloadWith and unwrap the single result with parseOne, so member rules are tested through the
 * same entry point as whole documents. The remaining tests work on a ProductModel or OrderModel
 * directly and need no JSON.
 */
#include "PropertyChangeEvent.h"
#include "enum/OrderStatusEnum.h"
#include "model/OrderModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Order records and the parser of the orders payload.
class TestOrderModel : public QObject
{
    Q_OBJECT
private slots:
    void parsesTheFixturePayload();
    // Qt Test pairs a slot with the slot of the same name plus _data and runs the test once per
    // row, so the two must be renamed together.
    void convertsMembers_data();
    void convertsMembers();
    void orderWithoutItemsHasOneBlankLine_data();
    void orderWithoutItemsHasOneBlankLine();
    void productDescription_data();
    void productDescription();
    void payloadShape_data();
    void payloadShape();
    void observableFieldsAnnounceOnlyChanges();
    void statusStringsAreCaseSensitive();
};

namespace {

// Puts the order into a one-element array under "order", the shape fromJSON expects: {"so_id":"1"}
// becomes {"order":[{"so_id":"1"}]}.
QString payloadWith(const QJsonObject &order)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject { { "order", QJsonArray { order } } }).toJson(QJsonDocument::Compact));
}

// Returns null when the payload is rejected or does not hold exactly one order, so callers must
// check the pointer before using it. The error is logged here because QVERIFY returns without a
// value and cannot be used in a function that returns one.
OrderModelPtr parseOne(const QJsonObject &order)
{
    QString error;
    const auto list = OrderModel::fromJSON(payloadWith(order), &error);
    if (!list || list->size() != 1) {
        qWarning() << "parse failed:" << error;
        return nullptr;
    }
    return list->first();
}

} // namespace

void TestOrderModel::parsesTheFixturePayload()
{
    // With the variable unset the path starts at "/orders", the open fails, and the next line
    // reports the file name that was tried.
    QFile file(qEnvironmentVariable("CORVELLA_TEST_DATA") + "/orders/three_orders.json");
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QString error;
    const auto list = OrderModel::fromJSON(QString::fromUtf8(file.readAll()), &error);
    // The macro leaves the test on failure, which is what makes dereferencing the optional below
    // valid.
    QVERIFY2(list.has_value(), qPrintable(error));
    QCOMPARE(list->size(), 3);

    const OrderModel &a = *list->at(0);
    QCOMPARE(a.so_id, "100231");
    QCOMPARE(a.customer_name, "Ana");
    QCOMPARE(a.status(), "PENDING");
    QCOMPARE(a.age, 10);
    QCOMPARE(a.age_human(), "00:00:10");
    QCOMPARE(a.note, "no sugar");
    // Amounts are kept as text, so "9.50" retains its trailing zero; passing through a number
    // would turn it into 9.5.
    QCOMPARE(a.subtotalString, "9.50");
    QCOMPARE(a.discountTotalString, "1.00");
    QCOMPARE(a.orderTotalString, "8.50");
    QCOMPARE(a.totalIncGstString, "8.50");
    QCOMPARE(a.products.size(), 2);
    QCOMPARE(a.products[0].productId, "1");
    QCOMPARE(a.products[0].productCostString, "4.50");
    QCOMPARE(a.products[0].productDescription(), "Flat White - Large,Oat milk");
    QCOMPARE(a.products[1].productDescription(), "Muffin");
    QCOMPARE(a.discounts.size(), 1);
    QCOMPARE(a.discounts[0].discountMessage, "Loyalty");
    QCOMPARE(a.discounts[0].discountAmount, "1.00");
    QCOMPARE(a.date_submitted, QDateTime(QDate(2024, 3, 5), QTime(9, 41, 7), Qt::UTC));
    // Parsing leaves the receive stamp at zero. It has to be set separately before an age can be
    // measured from it.
    QCOMPARE(a.recv_timestamp_millis, 0);

    QCOMPARE(list->at(1)->so_id, "100232");
    QCOMPARE(list->at(1)->products.size(), 1);
    // A null QString compares equal to an empty one, so this accepts both. The isNull check on the
    // third order's note is the stricter form.
    QCOMPARE(list->at(1)->subtotalString, QString());
    QCOMPARE(list->at(2)->age, 5);
    QVERIFY(list->at(2)->note.isNull());
    QVERIFY(!list->at(2)->date_submitted.isValid());
}

void TestOrderModel::convertsMembers_data()
{
    // The key is the JSON member to insert and the field is the record member to read back; they
    // differ for order_total, which lands in orderTotalString. An empty key inserts nothing, which
    // is how the "missing" rows differ from the "null" rows.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("so_id number") << "so_id" << QJsonValue(123456) << "so_id" << QVariant("123456");
    QTest::newRow("so_id null is absent") << "so_id" << QJsonValue() << "so_id" << QVariant(QString());
    QTest::newRow("age number") << "age" << QJsonValue(42) << "age" << QVariant(42);
    QTest::newRow("age text") << "age" << QJsonValue("42") << "age" << QVariant(42);
    QTest::newRow("age fraction") << "age" << QJsonValue(42.9) << "age" << QVariant(42);
    // Text is read as a leading integer: blanks are skipped, the sign is taken and reading stops
    // at the first other character, so "  -7s" gives -7 and "soon" gives 0.
    QTest::newRow("age blanks sign tail") << "age" << QJsonValue("  -7s") << "age" << QVariant(-7);
    QTest::newRow("age not a number") << "age" << QJsonValue("soon") << "age" << QVariant(0);
    QTest::newRow("age huge clamps") << "age" << QJsonValue("99999999999") << "age"
                                     << QVariant(std::numeric_limits<int>::max());
    QTest::newRow("age missing") << "" << QJsonValue() << "age" << QVariant(0);
    QTest::newRow("is_ready true") << "is_ready" << QJsonValue(true) << "is_ready" << QVariant(true);
    // Text counts as true when it is not empty, whatever it says, so "false" reads as true and ""
    // as false.
    QTest::newRow("is_ready text false") << "is_ready" << QJsonValue("false") << "is_ready" << QVariant(true);
    QTest::newRow("is_ready empty text") << "is_ready" << QJsonValue("") << "is_ready" << QVariant(false);
    QTest::newRow("is_ready zero") << "is_ready" << QJsonValue(0) << "is_ready" << QVariant(false);
    QTest::newRow("is_ready one") << "is_ready" << QJsonValue(1) << "is_ready" << QVariant(true);
    QTest::newRow("is_ready null") << "is_ready" << QJsonValue() << "is_ready" << QVariant(false);
    QTest::newRow("is_ready missing") << "" << QJsonValue() << "is_ready" << QVariant(false);
    // The service's minutes for an accept: a day at most, NO_ETA (-1) otherwise.
    QTest::newRow("eta number") << "eta" << QJsonValue(12) << "eta" << QVariant(12);
    QTest::newRow("eta text fraction") << "eta" << QJsonValue("12.7") << "eta" << QVariant(12);
    QTest::newRow("eta zero") << "eta" << QJsonValue(0) << "eta" << QVariant(0);
    QTest::newRow("eta a day") << "eta" << QJsonValue(1440) << "eta" << QVariant(1440);
    // A value past 1440 is dropped to -1, not clamped to the limit as an oversized age is.
    QTest::newRow("eta past a day") << "eta" << QJsonValue(1441) << "eta" << QVariant(-1);
    QTest::newRow("eta none as -1") << "eta" << QJsonValue(-1) << "eta" << QVariant(-1);
    // Converting a double that does not fit an int is undefined in C++, so the range has to be
    // decided before the value is narrowed.
    QTest::newRow("eta huge") << "eta" << QJsonValue(1e300) << "eta" << QVariant(-1);
    QTest::newRow("eta not a number") << "eta" << QJsonValue("soon") << "eta" << QVariant(-1);
    QTest::newRow("eta boolean") << "eta" << QJsonValue(true) << "eta" << QVariant(-1);
    QTest::newRow("eta null") << "eta" << QJsonValue() << "eta" << QVariant(-1);
    QTest::newRow("eta missing") << "" << QJsonValue() << "eta" << QVariant(-1);
    // A number becomes its shortest text, "12.5", without being padded to two decimals.
    QTest::newRow("total number") << "order_total" << QJsonValue(12.5) << "orderTotalString"
                                  << QVariant("12.5");
    QTest::newRow("total missing") << "" << QJsonValue() << "orderTotalString" << QVariant(QString());
    QTest::newRow("name object is absent") << "customer_name" << QJsonValue(QJsonObject { { "a", 1 } })
                                           << "customer_name" << QVariant(QString());
    QTest::newRow("status kept verbatim")
        << "status" << QJsonValue("pending") << "status" << QVariant("pending");
}

void TestOrderModel::convertsMembers()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);

    // Every row starts from an order with so_id "1"; a row whose key is so_id replaces that value,
    // because insert overwrites an existing member.
    QJsonObject o { { "so_id", "1" } };
    if (!key.isEmpty())
        o.insert(key, value);
    const OrderModelPtr order = parseOne(o);
    QVERIFY(order);
    // The cast on eta puts a plain int into the variant, the same type the expected column
    // carries.
    const QHash<QString, QVariant> fields {
        { "so_id", order->so_id },
        { "customer_name", order->customer_name },
        { "status", order->status() },
        { "age", order->age },
        { "is_ready", order->is_ready },
        { "eta", int(order->eta) },
        { "orderTotalString", order->orderTotalString },
    };
    // A field name with no entry in the hash yields an invalid variant, so a row for a new field
    // needs an entry above as well.
    const QVariant actual = fields.value(field);
    QCOMPARE(actual, expected);
    // Absent stays distinguishable from "", though every reader treats them alike.
    if (expected.typeId() == QMetaType::QString)
        QCOMPARE(actual.toString().isNull(), expected.toString().isNull());
}

void TestOrderModel::orderWithoutItemsHasOneBlankLine_data()
{
    QTest::addColumn<QJsonObject>("order");
    QTest::newRow("no items") << QJsonObject { { "so_id", "1" } };
    QTest::newRow("empty items") << QJsonObject { { "so_id", "1" }, { "items", QJsonArray {} } };
    QTest::newRow("items a number") << QJsonObject { { "so_id", "1" }, { "items", 5 } };
    // Elements that are not objects are skipped here, leaving the blank line. In the "order" array
    // such an element rejects the whole payload instead.
    QTest::newRow("items of non-objects")
        << QJsonObject { { "so_id", "1" }, { "items", QJsonArray { 1, "x" } } };
}

void TestOrderModel::orderWithoutItemsHasOneBlankLine()
{
    QFETCH(QJsonObject, order);
    const OrderModelPtr parsed = parseOne(order);
    QVERIFY(parsed);
    QCOMPARE(parsed->products.size(), 1);
    const ProductModel &line = parsed->products.first();
    QCOMPARE(line.productDescription(), "");
    // The blank line's texts are empty but not null, while its cost stays null. Comparing with ""
    // could not tell these apart, hence the explicit isNull checks.
    QVERIFY(!line.productId.isNull() && line.productId.isEmpty());
    QVERIFY(!line.productName.isNull() && line.productName.isEmpty());
    QVERIFY(!line.productOptionsString.isNull() && line.productOptionsString.isEmpty());
    QVERIFY(line.productCostString.isNull());
}

void TestOrderModel::productDescription_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("description");
    QTest::newRow("name and options") << "Latte"
                                      << "Large,Soy"
                                      << "Latte - Large,Soy";
    // The " - " separator appears when both parts have text; null and empty parts are treated
    // alike, so neither a leading nor a trailing dash is left.
    QTest::newRow("empty options") << "Latte"
                                   << ""
                                   << "Latte";
    QTest::newRow("absent options") << "Latte" << QString() << "Latte";
    QTest::newRow("options only") << QString() << "Large"
                                  << "Large";
    QTest::newRow("empty name") << ""
                                << "Large"
                                << "Large";
    QTest::newRow("nothing") << QString() << QString() << "";
}

void TestOrderModel::productDescription()
{
    QFETCH(QString, name);
    QFETCH(QString, options);
    QFETCH(QString, description);
    ProductModel line;
    line.productName = name;
    line.productOptionsString = options;
    QCOMPARE(line.productDescription(), description);
}

void TestOrderModel::payloadShape_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("count"); // -1: rejected with an error

    QTest::newRow("not JSON") << R"({"order": [)" << -1;
    QTest::newRow("empty text") << "" << -1;
    QTest::newRow("root an array") << R"([{"so_id": "1"}])" << -1;
    QTest::newRow("order an object") << R"({"order": {"so_id": "1"}})" << -1;
    QTest::newRow("order a number") << R"({"order": 3})" << -1;
    // One bad element discards the valid order before it too: the result is an error, not a
    // shorter list.
    QTest::newRow("order element not an object") << R"({"order": [{"so_id": "1"}, 7]})" << -1;
    // A payload without orders is valid and gives an empty list, and a null member is read the
    // same way. A member of another type is an error.
    QTest::newRow("no order member") << R"({"is_open": "true"})" << 0;
    QTest::newRow("order empty") << R"({"order": []})" << 0;
    QTest::newRow("order null") << R"({"order": null})" << 0;
    QTest::newRow("duplicates kept in order") << R"({"order": [{"so_id": "1"}, {"so_id": "1"}]})" << 2;
    // Discounts of the wrong type cost the order its discounts, not its place in the list.
    QTest::newRow("discounts not an array") << R"({"order": [{"so_id": "1", "discounts": {"x": 1}}]})" << 1;
}

void TestOrderModel::payloadShape()
{
    QFETCH(QString, json);
    QFETCH(int, count);
    QString error;
    const auto list = OrderModel::fromJSON(json, &error);
    if (count < 0) {
        QVERIFY(!list.has_value());
        QVERIFY(!error.isEmpty());
    } else {
        QVERIFY2(list.has_value(), qPrintable(error));
        QCOMPARE(list->size(), count);
        for (const OrderModelPtr &o : *list)
            QVERIFY(o->discounts.isEmpty());
    }
}

void TestOrderModel::observableFieldsAnnounceOnlyChanges()
{
    OrderModel order;
    // Each event is stored as a map, so nothing refers to it after the callback returns and the
    // whole sequence can be compared by value.
    QList<QVariantMap> seen;
    order.addEventListener(
        PropertyChangeEvent::PROPERTY_CHANGE, [&](const Event &e) { seen.append(e.toVariantMap()); });
    // Five writes give three events: the two repeated values change nothing and stay silent, and
    // each event carries the value that was replaced.
    order.setStatus("PENDING");
    order.setStatus("PENDING");
    order.setAge_human("00:00:01");
    order.setAge_human("00:00:01");
    order.setStatus("ACCEPTED");
    const QList<QVariantMap> expected {
        { { "property", "status" }, { "oldValue", "" }, { "newValue", "PENDING" } },
        { { "property", "age_human" }, { "oldValue", "" }, { "newValue", "00:00:01" } },
        { { "property", "status" }, { "oldValue", "PENDING" }, { "newValue", "ACCEPTED" } },
    };
    QCOMPARE(seen, expected);
}

void TestOrderModel::statusStringsAreCaseSensitive()
{
    QVERIFY(OrderStatusEnum::isKnown("ACCEPTED"));
    QVERIFY(!OrderStatusEnum::isKnown("Accepted"));
    // A top-up awaiting payment counts as pending too, so isPending alone does not single out
    // ordinary orders.
    QVERIFY(OrderStatusEnum::isPending("TOPUP-PENDING"));
    QVERIFY(!OrderStatusEnum::isPending("pending"));
    QVERIFY(!OrderStatusEnum::containsTopup("topup-pending"));
}

QTEST_GUILESS_MAIN(TestOrderModel)
#include "tst_ordermodel.moc"
