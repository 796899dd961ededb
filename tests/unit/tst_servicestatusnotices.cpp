/*
 * Feeds sign-in, sign-out, alert and outlet reports to ServiceStatusNotices and reads the
 * resulting notices back from a StatusAreaPresenter by key. The area, settings and sound player
 * are shared by the test functions, so init() sets known values before each one and cleanup()
 * takes the notices out again. Each test that needs a ServiceStatusNotices builds its own.
 */
#include "CountingSoundPlayer.h"
#include "control/ServiceStatusNotices.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QTest>

// The alert's and the outlet's notices in the status area, from sign-in to sign-out.
class TestServiceStatusNotices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void alertText_data();
    void alertText();
    void alertFollowsPeriodAndOutput();
    void outletClosedWhileSignedIn();

private:
    CountingSoundPlayer _sound;
    StatusAreaPresenter _area;
    VendorSettings _settings;
};

// Makes _sound the player in use, with working output, and sets the interval to 10000 ms, which
// the first alert text shows as "10 s".
void TestServiceStatusNotices::init()
{
    SoundPlayer::setInstance(&_sound);
    _sound.output = true;
    _settings.setOrderSoundInterval(10000);
}

// Runs after a failed test as well, so a notice left by an early exit cannot reach the next one.
void TestServiceStatusNotices::cleanup()
{
    SoundPlayer::setInstance(nullptr);
    _area.remove(ServiceStatusNotices::ALERT_KEY);
    _area.remove(ServiceStatusNotices::OUTLET_KEY);
}

// Periods are in milliseconds and shown in seconds, with a decimal when needed: 5000 gives "5" and
// 2500 gives "2.5".
void TestServiceStatusNotices::alertText_data()
{
    QTest::addColumn<qint64>("period");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole seconds") << qint64(5000) << "alert every 5 s";
    QTest::newRow("a fraction") << qint64(2500) << "alert every 2.5 s";
}

void TestServiceStatusNotices::alertText()
{
    QFETCH(qint64, period);
    QFETCH(QString, text);
    QCOMPARE(ServiceStatusNotices::alertText(period), text);
}

void TestServiceStatusNotices::alertFollowsPeriodAndOutput()
{
    // The period is passed as a function, so the notice can ask for the current setting whenever
    // it is rewritten.
    ServiceStatusNotices notices(
        &_area, &_settings, [this] { return qint64(_settings.orderSoundInterval()); });
    notices.alertPlayed();
    QVERIFY2(!_area.contains(ServiceStatusNotices::ALERT_KEY), "nothing before sign-in");

    notices.signedIn();
    QCOMPARE(_area.text(ServiceStatusNotices::ALERT_KEY), "alert every 10 s");
    // Changing the setting alone must refresh the text; no alert is played in between.
    _settings.setOrderSoundInterval(5000);
    QCOMPARE(_area.text(ServiceStatusNotices::ALERT_KEY), "alert every 5 s");

    // The player's output is a plain field here, so the test calls alertPlayed() to have the
    // change noticed.
    _sound.output = false;
    notices.alertPlayed();
    QCOMPARE(_area.text(ServiceStatusNotices::ALERT_KEY), "no sound output");
    // The alert is the one notice in the area, so it is at row 0.
    const QModelIndex row = _area.index(0);
    QCOMPARE(_area.data(row, StatusAreaPresenter::LevelRole).toString(), "warning");
    QCOMPARE(_area.data(row, StatusAreaPresenter::DismissableRole).toBool(), false);

    _sound.output = true;
    notices.alertPlayed();
    QCOMPARE(_area.text(ServiceStatusNotices::ALERT_KEY), "alert every 5 s");
    QCOMPARE(_area.data(_area.index(0), StatusAreaPresenter::LevelRole).toString(), "info");

    notices.signedOut();
    QCOMPARE(_area.count(), 0);
    // After sign-out a changed interval must not bring the notice back.
    _settings.setOrderSoundInterval(7000);
    QCOMPARE(_area.count(), 0);
}

void TestServiceStatusNotices::outletClosedWhileSignedIn()
{
    ServiceStatusNotices notices(&_area, &_settings, [] { return qint64(10000); });
    notices.outletStateReported(false);
    QVERIFY2(!_area.contains(ServiceStatusNotices::OUTLET_KEY), "nothing before sign-in");
    notices.signedIn();
    // Reported again because the earlier report, made before sign-in, put up nothing.
    notices.outletStateReported(false);
    QCOMPARE(_area.text(ServiceStatusNotices::OUTLET_KEY), "Outlet closed: checking every minute");
    notices.outletStateReported(true);
    QVERIFY(!_area.contains(ServiceStatusNotices::OUTLET_KEY));
    // Closes the outlet once more so that sign-out has a notice to remove.
    notices.outletStateReported(false);
    notices.signedOut();
    QVERIFY(!_area.contains(ServiceStatusNotices::OUTLET_KEY));
}

QTEST_GUILESS_MAIN(TestServiceStatusNotices)
#include "tst_servicestatusnotices.moc"
