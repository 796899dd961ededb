/*
 * Byte strings go through the client's reader and Qt's reader, and the text dumps of the two
 * results are compared, so a difference in a dumped field shows up as a readable failure. A second
 * group reads orders with repeated texts, within one answer and across answers through a shared
 * TextPool, and checks that equal strings share one buffer. A third group first fills a lookup of
 * queued records from one answer, then reads another against it and checks by pointer which
 * records come back. Most of the cases are table rows supplied by the matching _data slots.
 */
#include "OrdersAnswerDump.h"
#include "model/OrdersAnswerModel.h"

#include <QTest>

// The client's reader of the orders answer (simdjson, Qt's reader for what it refuses)
// against Qt's reader alone: the same outcome and the same records for the inputs where
// the two parsers are known to part ways. fuzz/fuzz_ordersreader searches for more.
class TestOrdersAnswer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: it runs the _data slot first to fill the table, then the
    // test slot once for each row.
    void readersAgree_data();
    void readersAgree();
    void repeatedTextsAreOneCopy_data();
    void repeatedTextsAreOneCopy();
    void laterAnswersShareTheQueuedTexts();
    void knownOrdersReadAgainstTheQueue_data();
    void knownOrdersReadAgainstTheQueue();
};

namespace {
// A marker for rows where the test asks for agreement alone and leaves the outcome open. It is an
// int, which is why the outcome column holds ints and not the enum.
constexpr int AS_QT_DECIDES = -1;

// The depth counts the outer object, hence the two "depth - 1". nested(3) gives an object whose
// "x" is [[]]: one object and two arrays. The empty order list makes the answer a valid one apart
// from its depth.
QByteArray nested(int depth)
{
    return R"({"order":[],"x":)" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + "}";
}
} // namespace

void TestOrdersAnswer::readersAgree_data()
{
    using O = OrdersAnswerModel::Outcome;
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("outcome");
    // A piece of text the dump must contain, not the whole dump. It pins down what was read, which
    // agreement alone would not do if both readers were wrong in the same way.
    QTest::addColumn<QString>("shows");

    const int read = int(O::Read), notObject = int(O::NotAnObject), notList = int(O::NotAnOrdersList);
    QTest::newRow("plain") << QByteArray(
        R"({"vendor_id":5,"is_open":"true","order":[{"so_id":12,"age":"7"}]})")
                           << read << R"(order "12" "" 7)";
    // An ordinary literal, because a raw string would keep \xEF as four characters and not turn it
    // into a byte.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"order\":[{\"so_id\":\"1\"}]}") << read
                                     << R"(order "1")";
    QTest::newRow("lone surrogate escape") << QByteArray(R"({"order":[{"note":"a\ud800b"}]})") << read << "";
    // A hex escape takes every hex digit that follows, so \x01b is the single byte 0x1B. That is
    // still below 0x20, the range JSON wants escaped inside strings.
    QTest::newRow("unescaped control character")
        << QByteArray("{\"order\":[{\"note\":\"a\x01b\"}]}") << read << "";
    // 0xE9 opens a three-byte UTF-8 sequence, but the closing quote follows it, so the text is
    // malformed. The answer must still be read.
    QTest::newRow("invalid UTF-8") << QByteArray("{\"order\":[{\"note\":\"caf\xe9\"}]}") << read << "";
    QTest::newRow("duplicate key, last wins")
        << QByteArray(R"({"order":[{"so_id":"1","so_id":"2"}]})") << read << R"(order "2")";
    // The null has to clear what the first "status" and "age_human" set. A reader that skips nulls
    // would leave PENDING and "x" in the record.
    QTest::newRow("status repeated, null last") << QByteArray(
        R"({"order":[{"so_id":"4","status":"PENDING","status":null,"age_human":"x","age_human":null}]})")
                                                << read << R"(order "4" "" 0 "" "" "")";
    QTest::newRow("duplicate order list")
        << QByteArray(R"({"order":"x","order":[{"so_id":"3"}]})") << read << R"(order "3")";
    // The later "items" replaces product A, and a value that is not an array is read as one blank
    // line, not as no line.
    QTest::newRow("items twice, the last not an array")
        << QByteArray(R"({"order":[{"items":[{"product":"A"}],"items":5}]})") << read << R"(line "" "" "")";
    // A one with 29 zeros fits no 64-bit integer, so it is taken as a double and its text becomes
    // 1e+29.
    QTest::newRow("integer beyond 64 bits")
        << QByteArray(R"({"order":[{"so_id":100000000000000000000000000000}]})") << read << "1e+29";
    // This is 2^53 + 1, the first whole number a double cannot hold. A reader that keeps integers
    // and one that goes through double would give different digits.
    QTest::newRow("integer beyond 2^53")
        << QByteArray(R"({"order":[{"so_id":9007199254740993}]})") << read << "";
    // The sign of a zero must not reach the text: -0 is shown as "0", not "-0".
    QTest::newRow("negative zero") << QByteArray(R"({"order":[{"so_id":-0,"age":-0.0}]})") << read
                                   << R"(order "0")";
    QTest::newRow("fraction and exponent")
        << QByteArray(R"({"order":[{"subtotal":1.10,"order_total":2.5e3,"age":42.9}]})") << read << "2500";
    // The largest double is about 1.8e308, so 1e400 has no value. One such number refuses the
    // whole answer, not just its field.
    QTest::newRow("number out of range") << QByteArray(R"({"order":[{"age":1e400}]})") << notObject << "";
    QTest::newRow("leading zero") << QByteArray(R"({"order":[{"age":01}]})") << notObject << "";
    QTest::newRow("trailing text") << QByteArray(R"({"order":[]} x)") << notObject << "";
    QTest::newRow("cut body") << QByteArray(R"({"order":[{"so_id":"1")") << notObject << "";
    // The length is given because the constructor would otherwise stop at the NUL. The object
    // takes 12 bytes and the NUL is the 13th.
    QTest::newRow("NUL after the object") << QByteArray("{\"order\":[]}\0", 13) << notObject << "";
    QTest::newRow("blank after the object") << QByteArray("{\"order\":[]} \n") << read << "";
    QTest::newRow("root array") << QByteArray("[1]") << notObject << "";
    QTest::newRow("root string") << QByteArray(R"("order")") << notObject << "";
    QTest::newRow("empty") << QByteArray("") << notObject << "";
    QTest::newRow("order is an object") << QByteArray(R"({"order":{}})") << notList << "";
    // One element that is not an object refuses the whole list, even though the {} before it could
    // be read. The items of an order are treated more loosely: there a stray element is skipped.
    QTest::newRow("element not an object") << QByteArray(R"({"order":[{},1]})") << notList << "";
    // A null list counts as read, unlike an object in the same place, and the other members of the
    // answer are still taken.
    QTest::newRow("order null") << QByteArray(R"({"order":null,"business_name":"Café"})") << read
                                << R"("Café")";
    QTest::newRow("nested 500 deep") << nested(500) << read << "";
    // These two rows sit on either side of 1024 levels, where parsers set their limits. The
    // client's reader has to follow Qt's there, whichever way that goes.
    QTest::newRow("nested 1024 deep") << nested(1024) << AS_QT_DECIDES << "";
    QTest::newRow("nested 1025 deep") << nested(1025) << AS_QT_DECIDES << "";
    QTest::newRow("nested 2000 deep") << nested(2000) << notObject << "";
}

void TestOrdersAnswer::readersAgree()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, outcome);
    QFETCH(QString, shows);
    const OrdersAnswerModel fast = OrdersAnswerModel::read(answer);
    const OrdersAnswerModel reference = OrdersAnswerModel::readWithQt(answer);
    // The dumps are compared before the expected outcome, so a difference between the readers is
    // reported with the records in view.
    QCOMPARE(dumpOrdersAnswer(fast), dumpOrdersAnswer(reference));
    QCOMPARE(fast.error, reference.error);
    if (outcome != AS_QT_DECIDES)
        QCOMPARE(int(fast.outcome), outcome);
    QVERIFY2(dumpOrdersAnswer(fast).contains(shows), qPrintable(dumpOrdersAnswer(fast)));
    // A refusal part way through must leave no half-filled list. For [{},1] the first element has
    // already been seen when the 1 spoils the answer.
    if (!fast.isRead())
        QVERIFY(fast.orders.isEmpty());
}

void TestOrdersAnswer::repeatedTextsAreOneCopy_data()
{
    // Amounts come both as text ("14.50", "1.50") and as numbers (13, 6.5), so the sharing is
    // checked for strings copied from the answer and for strings made from a number.
    const QByteArray order = R"({"so_id":"7","status":"PENDING","age_human":"00:00:05","subtotal":"14.50",)"
                             R"("order_total":13,"items":[{"soi_id":"71","product":"Flat white",)"
                             R"("options":"Large,Oat milk","item_total":6.5}],)"
                             R"("discounts":[{"discount_message":"Loyalty card","discount_amount":"1.50"}]})";
    // The same order twice in one answer, so each text of the first has an equal in the second.
    const QByteArray answer = R"({"order":[)" + order + "," + order + "]}";
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("simdjson") << answer;
    // simdjson refuses a byte-order mark: Qt's reader reads this one.
    QTest::newRow("Qt's reader") << "\xEF\xBB\xBF" + answer;
}

// The texts that repeat from order to order are held once, whichever reader read them,
// numbers written as text included.
void TestOrdersAnswer::repeatedTextsAreOneCopy()
{
    QFETCH(QByteArray, answer);
    const OrdersAnswerModel read = OrdersAnswerModel::read(answer);
    // A failed QCOMPARE returns from the test, so this check also guards the at(1) below.
    QCOMPARE(read.orders.size(), 2);
    const OrderModel &a = *read.orders.at(0);
    const OrderModel &b = *read.orders.at(1);
    QCOMPARE(a.status(), QStringLiteral("PENDING"));
    // isSharedWith looks at the buffer and not at the characters. Two separate copies of PENDING
    // would pass an == but fail here.
    QVERIFY(a.status().isSharedWith(b.status()));
    QVERIFY(a.age_human().isSharedWith(b.age_human()));
    QVERIFY(a.subtotalString.isSharedWith(b.subtotalString));
    QCOMPARE(a.orderTotalString, QStringLiteral("13"));
    QVERIFY(a.orderTotalString.isSharedWith(b.orderTotalString));
    const ProductModel &lineA = a.products.at(0), &lineB = b.products.at(0);
    QVERIFY(lineA.productName.isSharedWith(lineB.productName));
    QVERIFY(lineA.productOptionsString.isSharedWith(lineB.productOptionsString));
    QCOMPARE(lineA.productCostString, QStringLiteral("6.5"));
    QVERIFY(lineA.productCostString.isSharedWith(lineB.productCostString));
    QVERIFY(a.discounts.at(0).discountMessage.isSharedWith(b.discounts.at(0).discountMessage));
    QVERIFY(a.discounts.at(0).discountAmount.isSharedWith(b.discounts.at(0).discountAmount));
}

// A poll mostly brings one new order: it shares the texts of the orders already queued, and
// the pool lets a text go once no queued order holds it.
void TestOrdersAnswer::laterAnswersShareTheQueuedTexts()
{
    // The pool outlives the single read. Passing the same one to each call lets a later answer
    // find the texts of an earlier one.
    TextPool texts;
    auto answerWith = [](const char *product) {
        return QByteArray(R"({"order":[{"so_id":"1","items":[{"product":")") + product + R"("}]}]})";
    };
    // The lists are kept in variables because they hold the records, and the records hold the
    // texts.
    QList<OrderModelPtr> queued = OrdersAnswerModel::read(answerWith("Flat white"), texts).orders;
    QList<OrderModelPtr> next = OrdersAnswerModel::read(answerWith("Flat white"), texts).orders;
    QVERIFY(next.at(0)->products.at(0).productName.isSharedWith(queued.at(0)->products.at(0).productName));

    // With both lists gone the pool is left as the holder of "Flat white", which the next two size
    // checks rely on.
    queued.clear();
    next.clear();
    // A refused answer keeps the pool as it was; the next read one lets go of what no one holds.
    QVERIFY(!OrdersAnswerModel::read("{", texts).isRead());
    QCOMPARE(texts.size(), 1);
    const OrdersAnswerModel scone = OrdersAnswerModel::read(answerWith("Scone"), texts);
    // Still 1, because "Flat white" went as "Scone" came in. The count also shows that the so_id
    // is not pooled, or there would be two texts.
    QCOMPARE(texts.size(), 1);
    // Not detached means a second holder of the buffer exists, which is the pool, as only one
    // record has this text.
    QVERIFY(!scone.orders.at(0)->products.at(0).productName.isDetached());
}

namespace {
// A queue's records by id, as the orders list presenter keeps them.
class Kept : public KeptOrders
{
public:
    // An unknown id gives a default-constructed pointer, which the reader takes as "not queued".
    OrderModelPtr keptOrder(const QString &soId) const override { return records.value(soId); }
    QHash<QString, OrderModelPtr> records;
};
} // namespace

void TestOrdersAnswer::knownOrdersReadAgainstTheQueue_data()
{
    QTest::addColumn<QByteArray>("queued");
    QTest::addColumn<QByteArray>("answer");
    // For each order of the answer, whether it is given as the queue's record.
    QTest::addColumn<QList<bool>>("keptRecordGiven");

    const QByteArray order
        = R"({"order":[{"so_id":"7","status":"ACCEPTED","age":40,"note":"n",)"
          R"("items":[{"soi_id":"71","product":"Flat white","options":"Oat","item_total":"4.50"},)"
          R"({"soi_id":"72","product":"Crème brûlée","item_total":"6.00"}]}]})";
    // Works on a copy and replaces every occurrence. A text that does not occur leaves the order
    // unchanged, so "from" has to match the literal above character by character.
    auto with = [&order](const char *from, const char *to) {
        QByteArray changed = order;
        return changed.replace(from, to);
    };
    QTest::newRow("the same") << order << order << QList<bool> { true };
    // The merge takes nothing but the lines and the status of a known order.
    QTest::newRow("age, note and name differ")
        << order << with(R"("age":40,"note":"n")", R"("age":90,"note":"x","customer_name":"Ann")")
        << QList<bool> { true };
    QTest::newRow("members in another order")
        << order << with(R"("so_id":"7","status":"ACCEPTED")", R"("status":"ACCEPTED","so_id":"7")")
        << QList<bool> { true };
    QTest::newRow("status changed") << order << with("ACCEPTED", "REJECTED") << QList<bool> { false };
    // The last value decides, as for any repeated member: ACCEPTED matches the queue, but the null
    // after it does not.
    QTest::newRow("status repeated, the last changed")
        << order << with(R"("status":"ACCEPTED")", R"("status":"ACCEPTED","status":null)")
        << QList<bool> { false };
    QTest::newRow("a line's product changed")
        << order << with("Flat white", "Flat whitE") << QList<bool> { false };
    QTest::newRow("a line beyond ASCII changed")
        << order << with("Crème brûlée", "Crème brûlee") << QList<bool> { false };
    QTest::newRow("a line's member gone")
        << order << with(R"(,"options":"Oat")", "") << QList<bool> { false };
    // The comparison looks at how the value is written. 71 and "71" would give the same text, yet
    // the order is read anew.
    QTest::newRow("a line's number as a number")
        << order << with(R"("soi_id":"71")", R"("soi_id":71)") << QList<bool> { false };
    QTest::newRow("a line more") << order
                                 << with(R"("item_total":"6.00"})",
                                        R"("item_total":"6.00"},{"product":"Tea"})")
                                 << QList<bool> { false };
    QTest::newRow("a line fewer") << order
                                  << with(R"(,{"soi_id":"72","product":"Crème brûlée","item_total":"6.00"})",
                                         "")
                                  << QList<bool> { false };
    // The 3 is not a line, so what remains equals the queued lines and the record is given.
    QTest::newRow("a skipped element among the lines")
        << order << with(R"("items":[)", R"("items":[3,)") << QList<bool> { true };
    const QByteArray bare = R"({"order":[{"so_id":"8","status":null}]})";
    // The queued order has no "items" and a null status, the answer has a non-array "items" and no
    // status. Both amount to one blank line and an empty status, so they match.
    QTest::newRow("no lines, read as one blank line")
        << bare << QByteArray(R"({"order":[{"so_id":"8","items":5}]})") << QList<bool> { true };
    QTest::newRow("no lines, now one")
        << bare << QByteArray(R"({"order":[{"so_id":"8","items":[{"product":"A"}]}]})")
        << QList<bool> { false };
    // Only an id written as text is looked up. The number 8 misses the queued "8", at the cost of
    // a fresh read and not of a wrong record.
    QTest::newRow("id as a number") << bare << QByteArray(R"({"order":[{"so_id":8}]})")
                                    << QList<bool> { false };
    QTest::newRow("an id not queued")
        << bare << QByteArray(R"({"order":[{"so_id":"9"}]})") << QList<bool> { false };
    const QByteArray accented = R"({"order":[{"so_id":"é1"}]})";
    // The same bytes on both sides and still a fresh read: an id with characters beyond ASCII is
    // not matched to the queue.
    QTest::newRow("an id beyond ASCII") << accented << accented << QList<bool> { false };
    const QByteArray pair = R"({"order":[{"so_id":"8","items":[{"product":"A"}]},{"so_id":"8"}]})";
    // Once an id has been read anew, a later order with the same id is read anew too, even if it
    // equals the queued one. The next row shows that the reverse order still gives the record for
    // the first.
    QTest::newRow("changed, then as kept: both read anew") << bare << pair << QList<bool> { false, false };
    const QByteArray pairKept = R"({"order":[{"so_id":"8"},{"so_id":"8","items":[{"product":"A"}]}]})";
    QTest::newRow("as kept, then changed") << bare << pairKept << QList<bool> { true, false };
    // What simdjson refuses goes to Qt's reader, which reads every order anew.
    QTest::newRow("read by Qt's reader")
        << order << QByteArray("\xEF\xBB\xBF") + order << QList<bool> { false };
}

// A known order whose lines and status the answer repeats is given as the queue's own record;
// any other is read anew, exactly as without the queue.
void TestOrdersAnswer::knownOrdersReadAgainstTheQueue()
{
    QFETCH(QByteArray, queued);
    QFETCH(QByteArray, answer);
    QFETCH(QList<bool>, keptRecordGiven);

    Kept kept;
    TextPool texts;
    // Binding the loop to a member of the returned model keeps the whole temporary alive until the
    // loop ends. The map then holds the records on its own.
    for (const OrderModelPtr &record : OrdersAnswerModel::read(queued, texts).orders)
        kept.records.insert(record->so_id, record);
    OrdersAnswerModel read = OrdersAnswerModel::read(answer, texts, &kept);
    QVERIFY(read.isRead());
    QList<bool> given;
    // as_const keeps the loop from detaching the list. Identity of pointers is what is tested: an
    // equal but separate record counts as read anew.
    for (const OrderModelPtr &record : std::as_const(read.orders))
        given.append(record == kept.records.value(record->so_id));
    QCOMPARE(given, keptRecordGiven);
    // Every other order is read exactly as without the queue.
    const OrdersAnswerModel fresh = OrdersAnswerModel::read(answer);
    for (qsizetype i = 0; i < read.orders.size(); ++i) {
        // A given record may hold older fields, such as age 40 where the answer says 90. It is
        // swapped for the fresh one so that the dumps compare the rest of the answer.
        if (given.at(i))
            read.orders[i] = fresh.orders.at(i);
    }
    QCOMPARE(dumpOrdersAnswer(read), dumpOrdersAnswer(fresh));
}

// Runs the tests under a QCoreApplication, without a GUI. The .moc include below is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestOrdersAnswer)
#include "tst_ordersanswer.moc"
