/*
 * Holds the order colours to their exact values and to readable contrast. The tests read one
 * shared colour model: first its lists and the property QML uses, then its refusal to be built
 * twice, then text colours against both stops of a background. The contrast rows are taken from
 * the model itself, so a changed colour is measured again without touching the table.
 */
#include "ContrastProbe.h"
#include "model/StateColorModel.h"

#include <QTest>
#include <stdexcept>

class TestStateColor : public QObject
{
    Q_OBJECT
private slots:
    void listsHoldTheColourPairs();
    void isOneSharedObject();
    void textReadsOnBothStops_data();
    void textReadsOnBothStops();
};

namespace {
// Turns colours into plain numbers with the alpha byte on top, so opaque white compares as
// 0xFFFFFFFF and a colour that became translucent fails too.
QList<QRgb> rgb(const QList<QColor> &colors)
{
    QList<QRgb> out;
    for (const QColor &c : colors)
        out.append(c.rgba());
    return out;
}
} // namespace

void TestStateColor::listsHoldTheColourPairs()
{
    const StateColorModel *m = StateColorModel::getInstance();
    QCOMPARE(rgb(m->defaultBg()), (QList<QRgb> { 0xFFFFFFFF, 0xFFFFFFFF }));
    QCOMPARE(rgb(m->alertBg()), (QList<QRgb> { 0xFFF3B325, 0xFFF3C33F }));
    QCOMPARE(rgb(m->urgentBg()), (QList<QRgb> { 0xFFF75F56, 0xFFF77F76 }));
    QCOMPARE(rgb(m->topupBg()), (QList<QRgb> { 0xFFDDDDDD, 0xFFDDDDDD }));
    QCOMPARE(m->defaultRatio(), (QList<int> { 0, 255 }));
    QCOMPARE(m->defaultAlphas(), (QList<qreal> { 1, 1 }));
    // What QML binds to.
    QCOMPARE(m->property("alertBg").toList().value(1).value<QColor>(), QColor(0xF3C33F));
}

void TestStateColor::isOneSharedObject()
{
    StateColorModel *first = StateColorModel::getInstance();
    QCOMPARE(StateColorModel::getInstance(), first);
    // The constructor has to throw while the shared object exists. QFAIL leaves the test if it
    // does not, and the check after the block shows that the failed attempt did not replace the
    // object.
    try {
        StateColorModel second;
        QFAIL("a second construction must fail");
    } catch (const std::logic_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), "Please call StateColorModel.getInstance() instead of new.");
    }
    QCOMPARE(StateColorModel::getInstance(), first);
}

void TestStateColor::textReadsOnBothStops_data()
{
    const StateColorModel *m = StateColorModel::getInstance();
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QList<QColor>>("background");
    // The tile paints a new order's text over whichever pair its state gives it.
    QTest::newRow("new tile on white") << m->newOrderText() << m->defaultBg();
    QTest::newRow("new tile on amber") << m->newOrderText() << m->alertBg();
    QTest::newRow("new tile on red") << m->newOrderText() << m->urgentBg();
    QTest::newRow("new tile on grey") << m->newOrderText() << m->topupBg();
    QTest::newRow("old tile on white") << m->oldOrderText() << m->defaultBg();
    QTest::newRow("old tile on grey") << m->oldOrderText() << m->topupBg();
    QTest::newRow("amber text") << m->alertText() << m->alertBg();
    QTest::newRow("red text") << m->urgentText() << m->urgentBg();
    QTest::newRow("default text") << m->defaultText() << m->topupBg();
    // These colours are measured on the white pair alone; each row is named by its colour, so a
    // failure tells which one it was.
    for (const QColor &status : { m->acceptedText(), m->rejectedText(), m->rejectedTimeoutText(),
             m->promiseSoonText(), m->promiseLateText() })
        QTest::newRow(qPrintable("status " + status.name())) << status << m->defaultBg();
}

// AA for normal text, 4.5:1, at the top and the bottom stop alike.
void TestStateColor::textReadsOnBothStops()
{
    QFETCH(QColor, text);
    QFETCH(QList<QColor>, background);
    // Each stop is measured by itself, because an average could hide one end that is too weak.
    for (const QColor &stop : background)
        QVERIFY2(ContrastProbe::contrastRatio(text, stop) >= 4.5,
            qPrintable(text.name() + " on " + stop.name() + ": "
                + QString::number(ContrastProbe::contrastRatio(text, stop), 'f', 2)));
}

QTEST_GUILESS_MAIN(TestStateColor)
#include "tst_statecolor.moc"
