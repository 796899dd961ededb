/*
 * Reports an outlet as closed or open around sign-in and sign-out, and reads back through the
 * shared status area whether the notice stands there.
 */
#include "control/ServiceStatusNotices.h"
#include "presenter/StatusAreaPresenter.h"

#include <QTest>

// The outlet's notice in the status area, from sign-in to sign-out.
class TestServiceStatusNotices : public QObject
{
    Q_OBJECT
private slots:
    void outletClosedWhileSignedIn();

private:
    StatusAreaPresenter _area;
};

void TestServiceStatusNotices::outletClosedWhileSignedIn()
{
    ServiceStatusNotices notices(&_area);
    notices.outletStateReported(false);
    QVERIFY2(!_area.contains(ServiceStatusNotices::OUTLET_KEY), "nothing before sign-in");
    notices.signedIn();
    notices.outletStateReported(false);
    QCOMPARE(_area.text(ServiceStatusNotices::OUTLET_KEY), "Outlet closed: checking every minute");
    notices.outletStateReported(true);
    QVERIFY(!_area.contains(ServiceStatusNotices::OUTLET_KEY));
    // Closed once more, so that sign-out has a notice to take away; without this report the last
    // check would look at an area that is empty already.
    notices.outletStateReported(false);
    notices.signedOut();
    QVERIFY(!_area.contains(ServiceStatusNotices::OUTLET_KEY));
}

QTEST_GUILESS_MAIN(TestServiceStatusNotices)
#include "tst_servicestatusnotices.moc"
