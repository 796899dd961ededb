/*
 * Checks the bytes a docket becomes on an ESC/POS printer, from the first command to the closing
 * feed and cut. An order and a small template go through DocketLayout, which wraps and aligns the
 * lines to the paper, and EscPosEncoder turns the result into commands and PC858 text. The
 * expected bytes are spelled out in full, so a changed space, style or line order fails a row.
 * Text encoding and the roles the built-in template gives its lines are tested on their own.
 */
#include "model/OrderModel.h"
#include "service/DocketLayout.h"
#include "service/EscPosEncoder.h"

#include <QStringDecoder>
#include <QTest>

namespace {

// A docket small enough to spell out byte by byte: the number, the customer, the note,
// the products and the total.
const QString SMALL_TEMPLATE = QStringLiteral(R"(<docket width="42">
  <line>No. {{order_number}}</line>
  <line>{{customer_name}}</line>
  <hr/>
  <line>{{order_note}}</line>
  <products>
    <productline><leftcol>{{product_name}}</leftcol><rightcol>{{product_cost}}</rightcol></productline>
  </products>
  <line><leftcol>Total</leftcol><rightcol>{{order_total}}</rightcol></line>
</docket>)");

// Costs and total are ready-made strings that nothing adds up: one product at 4.80 still prints a
// total of 9.50. The id SO-4711 is printed as its last three digits, No. 711.
OrderModelPtr order(
    const QString &customer, const QString &note, const QList<QPair<QString, QString>> &products)
{
    auto o = std::make_shared<OrderModel>();
    o->so_id = QStringLiteral("SO-4711");
    o->customer_name = customer;
    o->note = note;
    for (const auto &[name, cost] : products) {
        ProductModel p;
        p.productName = name;
        p.productCostString = cost;
        o->products.append(p);
    }
    o->orderTotalString = QStringLiteral("9.50");
    return o;
}

// The paper is given as characters per line and half of that, 32 and 16 for instance, since a
// double-width character takes two columns. A failed layout ends the whole run through qFatal,
// because QVERIFY returns without a value and can't be used here.
QByteArray printed(const OrderModelPtr &o, int characters, EscPosEncoder::Options options = {})
{
    DocketLayout layout;
    const auto docket = layout.layOut(DocketTemplate::parse(SMALL_TEMPLATE), *o, QStringLiteral("today"),
        DocketLayout::Paper { characters, characters / 2 });
    if (!docket)
        qFatal("the small docket did not lay out");
    return EscPosEncoder::encode(*docket, options);
}

} // namespace

class TestEscPos : public QObject
{
    Q_OBJECT
private slots:
    void docketBytes_data();
    void docketBytes();
    void textInPc858_data();
    void textInPc858();
    void layoutRolesFollowTheTemplate();
};

void TestEscPos::docketBytes_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("ending");

    // Centred, bold, double height and width; then back to plain and left.
    const QByteArray number = QByteArrayLiteral("\x1b"
                                                "a\x01\x1b!\x38No. 711\n\x1b!\x00\x1b"
                                                "a\x00");
    // The literals are split after \x1b because a hex escape would swallow a following a or d as
    // another digit. QByteArrayLiteral takes its length from the array, so the closing zero byte
    // stays part of the cut command.
    const QByteArray feedAndCut = QByteArrayLiteral("\x1b"
                                                    "d\x04\x1dV\x42\x00");
    const QByteArray feed = QByteArrayLiteral("\x1b"
                                              "d\x04");
    QTest::newRow("58 mm, German names")
        << 32 << QString("Jürgen Groß") << QString("Bitte ohne Zwiebeln") << QString("Käsespätzle") << true
        << 19
        << number + "J\x81rgen Gro\xe1\n" + QByteArray(32, '-') + "\nBitte ohne Zwiebeln\n"
            + "K\x84sesp\x84tzle                 4.80\n\n" + "Total                       9.50\n"
        << feedAndCut;
    // An empty note leaves no blank line between the rule and the product. The code page changes
    // only the number sent at the start; the accented letters keep their PC858 bytes.
    QTest::newRow("80 mm, French names, no cut, another code page")
        << 48 << QString("Hélène Lefèvre") << QString("") << QString("Crème brûlée") << false << 2
        << number + "H\x82l\x8ane Lef\x8avre\n" + QByteArray(48, '-') + "\n"
            + "Cr\x8ame br\x96l\x82"
              "e                                4.80\n\n"
            + "Total                                       9.50\n"
        << feed;
    // A note that speaks of an allergy is styled 0x18, bold 0x08 plus double height 0x10, and then
    // set back to plain.
    QTest::newRow("allergy note bold and double height") << 32 << QString("Ana") << QString("Nussallergie!")
                                                         << QString("Brownie") << true << 19
                                                         << number + "Ana\n" + QByteArray(32, '-') + "\n"
            + QByteArrayLiteral("\x1b!\x18Nussallergie!\n\x1b!\x00") + "Brownie                     4.80\n\n"
            + "Total                       9.50\n" << feedAndCut;
    // The name breaks between words and the cost stays on its first line: 26 characters, two
    // spaces and 4.80 fill the 32 columns.
    QTest::newRow("long item name wrapped at the paper's width")
        << 32 << QString("Bo") << QString("") << QString("Grande flat white with oat milk and vanilla")
        << true << 19
        << number + "Bo\n" + QByteArray(32, '-') + "\n" + "Grande flat white with oat  4.80\n"
            + "milk and vanilla\n\n" + "Total                       9.50\n"
        << feedAndCut;
}

void TestEscPos::docketBytes()
{
    QFETCH(int, characters);
    QFETCH(QString, customer);
    QFETCH(QString, note);
    QFETCH(QString, product);
    QFETCH(bool, cut);
    QFETCH(int, codePage);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, ending);
    const QByteArray start = QByteArray("\x1b@\x1bt", 4) + char(codePage);
    const QByteArray bytes
        = printed(order(customer, note, { { product, "4.80" } }), characters, { codePage, cut });
    QCOMPARE(bytes, start + body + ending);
}

void TestEscPos::textInPc858_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("German") << QString("äöüÄÖÜß") << QByteArray("\x84\x94\x81\x8e\x99\x9a\xe1");
    QTest::newRow("French") << QString("éèêàçœ") << QByteArray("\x82\x8a\x88\x85\x87oe");
    QTest::newRow("euro") << QString("5 €") << QByteArray("5 \xd5");
    // Letters outside PC858 fall back to their base letter, so Ł gives L, while ó has its own byte
    // 0xa2.
    QTest::newRow("marks PC858 lacks") << QString("Łódź Őrs")
                                       << QByteArray("L\xa2"
                                                     "dz Ors");
    QTest::newRow("typographic punctuation") << QString("„Tom’s“ – …") << QByteArray("\"Tom's\" - ...");
    QTest::newRow("no look-alike") << QString("寿司") << QByteArray("??");
    // An escape left in the text would make the printer take the next byte as a command, so it
    // comes out as a space, as the tab does.
    QTest::newRow("controls are no commands") << QString("a\x1b"
                                                         "b\tc")
                                              << QByteArray("a b c");
}

void TestEscPos::textInPc858()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EscPosEncoder::encodeText(text), bytes);
}

void TestEscPos::layoutRolesFollowTheTemplate()
{
    using Item = DocketLayout::DocketItem;
    DocketLayout layout;
    const OrderModelPtr o = order("Kim", "gluten free please", { { "Toast", "3.00" } });
    o->subtotalString = "3.00";
    const auto docket = layout.layOut(DocketLayout::builtInTemplate(), *o, QStringLiteral("now"));
    QVERIFY(docket);
    // Gives the role of the first line that starts so. The -1 stands for no line found, so a line
    // missing from the docket fails the comparison.
    const auto roleOf = [&](const QString &start) {
        for (const Item &item : docket->items) {
            if (item.text.startsWith(start))
                return item.role;
        }
        return Item::Role(-1);
    };
    QCOMPARE(roleOf("Order No.:"), Item::OrderNumber);
    QCOMPARE(roleOf("Note:"), Item::AllergyNote);
    QCOMPARE(roleOf("Toast"), Item::Item);
    QCOMPARE(roleOf("Subtotal"), Item::Total);
    QCOMPARE(roleOf("Customer.:"), Item::Plain);
    QCOMPARE(roleOf("Order Summary:"), Item::Plain);
    // The file keeps the template's width; the roles never reach it.
    QCOMPARE(docket->width, 32);
    QVERIFY(!DocketLayout::toXml(*docket).contains("role"));
}

QTEST_GUILESS_MAIN(TestEscPos)
#include "tst_escpos.moc"
