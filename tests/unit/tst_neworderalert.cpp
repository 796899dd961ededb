/*
 * Drives the new-order alert through sign-in, setting changes, loss of sound output and sign-out,
 * and reads its notice back from the status area. The sound player, status area and settings are
 * members shared by all tests, so init resets the player and settings and cleanup removes the
 * notice. Repeats run on the virtual clock of a TestPlatform that each alert test creates before
 * its alert, so that it is destroyed after it.
 */
#include "CountingSoundPlayer.h"
#include "TestPlatform.h"
#include "Timer.h"
#include "control/NewOrderAlert.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QTest>

// The alert's notice in the status area, from sign-in to sign-out: how often it repeats,
// and whether it can be heard.
class TestNewOrderAlert : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void periodText_data();
    void periodText();
    void noticeFollowsPeriodAndOutput();
    void outputThatComesOrGoesShowsAtOnce();
    void playsAtTheSetVolume();

private:
    CountingSoundPlayer _sound;
    StatusAreaPresenter _area;
    VendorSettings _settings;
};

void TestNewOrderAlert::init()
{
    SoundPlayer::setInstance(&_sound);
    _sound.output = true;
    _sound.plays = 0;
    _settings.setOrderSoundInterval(10000);
    _settings.setAlertVolume(100);
}

// The status area outlives each test, so a notice left in it would spoil the row counts of the
// next.
void TestNewOrderAlert::cleanup()
{
    SoundPlayer::setInstance(nullptr);
    _area.remove(NewOrderAlert::NOTICE_KEY);
}

void TestNewOrderAlert::periodText_data()
{
    QTest::addColumn<qint64>("period");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole seconds") << qint64(5000) << "alert every 5 s";
    // The period is in milliseconds: 2500 / 1000 keeps its fraction as 2.5, while 5000 shows as a
    // plain 5.
    QTest::newRow("a fraction") << qint64(2500) << "alert every 2.5 s";
}

void TestNewOrderAlert::periodText()
{
    QFETCH(qint64, period);
    QFETCH(QString, text);
    QCOMPARE(NewOrderAlert::periodText(period), text);
}

void TestNewOrderAlert::noticeFollowsPeriodAndOutput()
{
    TestPlatform p;
    NewOrderAlert alert(&_area, &_settings);
    alert.newOrdersWaiting();
    QVERIFY2(!_area.contains(NewOrderAlert::NOTICE_KEY), "nothing before sign-in");

    alert.signedIn();
    QCOMPARE(_area.text(NewOrderAlert::NOTICE_KEY), "alert every 10 s");
    _settings.setOrderSoundInterval(5000);
    QCOMPARE(_area.text(NewOrderAlert::NOTICE_KEY), "alert every 5 s");

    // Sets the field alone, unlike setOutput in the next test, so the notice catches up only once
    // the clock moves. At a period of 5 s, 10 s leave room for a repeat.
    _sound.output = false;
    p.scheduler.advance(10000);
    QCOMPARE(_area.text(NewOrderAlert::NOTICE_KEY), "No sound output: connect a speaker or check the volume");
    const QModelIndex row = _area.index(0);
    QCOMPARE(_area.data(row, StatusAreaPresenter::LevelRole).toString(), "warning");
    QCOMPARE(_area.data(row, StatusAreaPresenter::DismissableRole).toBool(), false);
    QCOMPARE(_area.data(row, StatusAreaPresenter::LeadsToRole).toString(), "settings");

    _sound.output = true;
    p.scheduler.advance(5000);
    QCOMPARE(_area.text(NewOrderAlert::NOTICE_KEY), "alert every 5 s");
    QCOMPARE(_area.data(_area.index(0), StatusAreaPresenter::LevelRole).toString(), "info");
    QCOMPARE(_area.data(_area.index(0), StatusAreaPresenter::LeadsToRole).toString(), QString());

    alert.signedOut();
    QVERIFY(!alert.running());
    QCOMPARE(_area.count(), 0);
    // After sign-out a changed interval must not bring the notice back, though the same change
    // rewrote it while signed in.
    _settings.setOrderSoundInterval(7000);
    QCOMPARE(_area.count(), 0);
}

// A speaker plugged in while no order waits: the notice must not keep saying there is none
// until the next new order.
void TestNewOrderAlert::outputThatComesOrGoesShowsAtOnce()
{
    TestPlatform p;
    _sound.output = false;
    NewOrderAlert alert(&_area, &_settings);
    alert.signedIn();
    QCOMPARE(_area.text(NewOrderAlert::NOTICE_KEY), "No sound output: connect a speaker or check the volume");
    _sound.setOutput(true);
    QCOMPARE(_area.text(NewOrderAlert::NOTICE_KEY), "alert every 10 s");
    _sound.setOutput(false);
    QCOMPARE(_area.text(NewOrderAlert::NOTICE_KEY), "No sound output: connect a speaker or check the volume");
    // The notice followed the output both ways without a sound being played.
    QCOMPARE(_sound.plays, 0);

    alert.signedOut();
    _sound.setOutput(true);
    QCOMPARE(_area.count(), 0);
}

void TestNewOrderAlert::playsAtTheSetVolume()
{
    TestPlatform p;
    NewOrderAlert alert(&_area, &_settings);
    _settings.setAlertVolume(30);
    alert.playOnce();
    QCOMPARE(_sound.plays, 1);
    QCOMPARE(_sound.volume, 30);
    // Taken at each play: a volume moved while the alert repeats is heard at the next one.
    alert.newOrdersWaiting();
    _settings.setAlertVolume(80);
    p.scheduler.advance(10000);
    // One play from playOnce, one when the orders are announced and one repeat at 10 s, the
    // interval set in init. The last took the volume of 80.
    QCOMPARE(_sound.plays, 3);
    QCOMPARE(_sound.volume, 80);
}

QTEST_GUILESS_MAIN(TestNewOrderAlert)
#include "tst_neworderalert.moc"
