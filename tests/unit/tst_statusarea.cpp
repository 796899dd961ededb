/*
 * Exercises the list of notices shown to staff, keyed by a string, as a Qt list model and through
 * its dismissed signal. One test follows show() and remove() through the rows and model signals,
 * the other separates removal by the program from dismissal by staff.
 */
#include "presenter/StatusAreaPresenter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TestStatusArea : public QObject
{
    Q_OBJECT
private slots:
    void aKeyHoldsOneNoticeReplacedInPlace();
    void onlyDismissableNoticesLeaveByStaff();
};

void TestStatusArea::aKeyHoldsOneNoticeReplacedInPlace()
{
    StatusAreaPresenter area;
    // Checks the model's own signals and indexes during every change below and fails the test on a
    // breach.
    QAbstractItemModelTester tester(&area, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&area, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&area, &QAbstractItemModel::dataChanged);

    area.show("alert", "alert every 5 s");
    area.show("outlet", "Outlet closed: checking every minute");
    area.show("alert", "no sound output", StatusAreaPresenter::Level::Warning);
    // The same text and level again must stay silent: four calls give two inserts and one change.
    area.show("alert", "no sound output", StatusAreaPresenter::Level::Warning);

    QCOMPARE(area.rowCount(), 2);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(area.data(area.index(0), StatusAreaPresenter::TextRole).toString(), "no sound output");
    QCOMPARE(area.data(area.index(0), StatusAreaPresenter::LevelRole).toString(), "warning");
    QCOMPARE(area.text("outlet"), "Outlet closed: checking every minute");

    area.remove("alert");
    // Removing a key that is already gone must not touch the remaining row.
    area.remove("alert");
    QVERIFY(!area.contains("alert"));
    QCOMPARE(area.rowCount(), 1);
}

void TestStatusArea::onlyDismissableNoticesLeaveByStaff()
{
    StatusAreaPresenter area;
    QSignalSpy dismissed(&area, &StatusAreaPresenter::dismissed);
    area.show("outlet", "Outlet closed: checking every minute");
    // The last argument makes this notice dismissable; "outlet" above keeps the default.
    area.show("docket", "Dockets not written: 1", StatusAreaPresenter::Level::Warning, true);

    area.dismiss("outlet");
    area.dismiss("docket");
    area.dismiss("unknown");

    QVERIFY(area.contains("outlet"));
    QVERIFY(!area.contains("docket"));
    QCOMPARE(dismissed.count(), 1);
    QCOMPARE(dismissed.first().first().toString(), "docket");
}

QTEST_GUILESS_MAIN(TestStatusArea)
#include "tst_statusarea.moc"
