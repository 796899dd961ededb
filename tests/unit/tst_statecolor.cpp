#include "model/StateColorModel.h"

#include <QTest>
#include <stdexcept>

class TestStateColor : public QObject
{
    Q_OBJECT
private slots:
    void listsHoldTheColourPairs();
    void isOneSharedObject();
};

namespace {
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
    try {
        StateColorModel second;
        QFAIL("a second construction must fail");
    } catch (const std::logic_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), "Please call StateColorModel.getInstance() instead of new.");
    }
    QCOMPARE(StateColorModel::getInstance(), first);
}

QTEST_GUILESS_MAIN(TestStateColor)
#include "tst_statecolor.moc"
