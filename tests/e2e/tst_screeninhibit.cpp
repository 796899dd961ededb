// The screen stays on while staff are signed in: the client's core (its own process, over
// HTTPS to the stand-in service) holds the screensaver's inhibition on a private session
// bus and logind's idle lock on a private bus standing in for the system bus, where
// stand-ins of both services watch it; and it lets go at sign-out, at exit, and, when it is
// killed, the buses let go for it.

#include "LineProcess.h"
#include "ServiceSim.h"

#include "PersistenceService.h"
#include "ScreenInhibitor.h"
#include "TestPlatform.h"
#include "control/ScreenKeeper.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int WAIT_MS = 30000;

// A bus daemon of its own, printing its address.
class PrivateBus
{
public:
    PrivateBus()
    {
        _daemon.start(
            QStringLiteral("dbus-daemon"), { "--session", "--nofork", "--nopidfile", "--print-address=1" });
        if (_daemon.waitForReadyRead(10000))
            _address = QString::fromUtf8(_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        _daemon.kill();
        _daemon.waitForFinished(5000);
    }
    QString address() const { return _address; }

private:
    QProcess _daemon;
    QString _address;
};

// The two buses and the stand-ins on them.
struct Desktop
{
    PrivateBus session;
    PrivateBus system;
    std::unique_ptr<LineProcess> standIns;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", session.address());
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", system.address());
        env.remove("CORVELLA_KIOSK_SESSION");
        return env;
    }
    bool start(bool screenSaver)
    {
        if (session.address().isEmpty() || system.address().isEmpty())
            return false;
        standIns = std::make_unique<LineProcess>(environment());
        standIns->start(QStringLiteral(SCREEN_STANDINS_EXECUTABLE),
            screenSaver ? QStringList() : QStringList { "--no-screensaver" });
        return QTest::qWaitFor([this] { return standIns->said("ready"); }, 10000);
    }
};

} // namespace

class TestScreenInhibit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void heldWhileSignedInReleasedAtSignOut();
    void releasedWhenTheClientEnds_data();
    void releasedWhenTheClientEnds();
    void keepScreenOnOffAsksNothing();
    void noticeWhenNoScreensaverAnswers_data();
    void noticeWhenNoScreensaverAnswers();

private:
    // The client's core signed in on `configDir`, on the private buses.
    std::unique_ptr<LineProcess> signIn(const Desktop &desktop, const QString &configDir)
    {
        auto client = std::make_unique<LineProcess>(desktop.environment());
        client->start(QStringLiteral(JOURNAL_CLIENT_EXECUTABLE),
            { "--config-dir", configDir, "--api-host", _sim.apiHost(), "--ca-file", _sim.caFile(), "--user",
                DEMO_USER, "--password", DEMO_PASSWORD });
        return client;
    }
    static void send(LineProcess &client, const char *what)
    {
        client.process().write(
            QJsonDocument(QJsonObject { { "do", what } }).toJson(QJsonDocument::Compact) + '\n');
    }

    ServiceSim _sim;
    std::unique_ptr<Desktop> _inProcessDesktop;
};

void TestScreenInhibit::initTestCase()
{
    QVERIFY2(_sim.start(), qPrintable(_sim.failure()));
}

void TestScreenInhibit::heldWhileSignedInReleasedAtSignOut()
{
    Desktop desktop;
    QVERIFY(desktop.start(true));
    QTemporaryDir profile;
    const auto client = signIn(desktop, profile.path());
    QTRY_VERIFY_WITH_TIMEOUT(client->said("signed-in"), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(desktop.standIns->linesStartingWith("inhibit ").size(), 1, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.standIns->said("idle-lock idle block"), WAIT_MS);
    const QString cookie = desktop.standIns->linesStartingWith("inhibit ").first().section(' ', 1, 1);

    send(*client, "signout");
    QTRY_VERIFY_WITH_TIMEOUT(client->said("signed-out"), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.standIns->said("uninhibit " + cookie), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.standIns->said("idle-released"), WAIT_MS);
    // Still running, signed out: nothing more is asked.
    QTest::qWait(500);
    QCOMPARE(desktop.standIns->linesStartingWith("inhibit ").size(), 1);
    QCOMPARE(client->process().state(), QProcess::Running);
}

void TestScreenInhibit::releasedWhenTheClientEnds_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("the client quits: it lets go itself") << false;
    QTest::newRow("the client is killed: the buses let go for it") << true;
}

void TestScreenInhibit::releasedWhenTheClientEnds()
{
    QFETCH(bool, killed);
    Desktop desktop;
    QVERIFY(desktop.start(true));
    QTemporaryDir profile;
    const auto client = signIn(desktop, profile.path());
    QTRY_COMPARE_WITH_TIMEOUT(desktop.standIns->linesStartingWith("inhibit ").size(), 1, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.standIns->said("idle-lock idle block"), WAIT_MS);
    const QString cookie = desktop.standIns->linesStartingWith("inhibit ").first().section(' ', 1, 1);

    if (killed)
        client->process().kill();
    else
        send(*client, "quit");
    QVERIFY(client->process().waitForFinished(WAIT_MS));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.standIns->said("idle-released"), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.standIns->said((killed ? "gone " : "uninhibit ") + cookie), WAIT_MS);
    QVERIFY(!desktop.standIns->said((killed ? "uninhibit " : "gone ") + cookie));
}

void TestScreenInhibit::keepScreenOnOffAsksNothing()
{
    Desktop desktop;
    QVERIFY(desktop.start(true));
    QTemporaryDir profile;
    {
        SettingsPersistenceService persistence(profile.path());
        PersistenceService::setInstance(&persistence);
        VendorSettings::loadOrCreate()->setKeepScreenOn(false);
        QVERIFY(VendorSettings::save());
        PersistenceService::setInstance(nullptr);
    }
    const auto client = signIn(desktop, profile.path());
    QTRY_VERIFY_WITH_TIMEOUT(client->said("signed-in"), WAIT_MS);
    QTest::qWait(1000);
    QCOMPARE(desktop.standIns->linesStartingWith("inhibit ").size(), 0);
    QCOMPARE(desktop.standIns->linesStartingWith("idle-lock").size(), 0);
}

void TestScreenInhibit::noticeWhenNoScreensaverAnswers_data()
{
    QTest::addColumn<bool>("screenSaver");
    QTest::addColumn<bool>("kiosk");
    QTest::addColumn<bool>("notice");
    QTest::newRow("no screensaver on a desktop: told") << false << false << true;
    QTest::newRow("no screensaver in the kiosk, which never blanks: not told") << false << true << false;
    QTest::newRow("a screensaver took it: not told") << true << false << false;
}

// In this process: each test function runs in a process of its own, and its first use of a
// bus connects it to the bus the environment names then, for the rest of the process; so
// the rows share the buses, each with stand-ins of its own.
void TestScreenInhibit::noticeWhenNoScreensaverAnswers()
{
    QFETCH(bool, screenSaver);
    QFETCH(bool, kiosk);
    QFETCH(bool, notice);
    if (!_inProcessDesktop) {
        _inProcessDesktop = std::make_unique<Desktop>();
        qputenv("DBUS_SESSION_BUS_ADDRESS", _inProcessDesktop->session.address().toUtf8());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", _inProcessDesktop->system.address().toUtf8());
    }
    Desktop &desktop = *_inProcessDesktop;
    desktop.standIns.reset();
    QVERIFY(desktop.start(screenSaver));
    if (kiosk)
        qputenv("CORVELLA_KIOSK_SESSION", "1");
    else
        qunsetenv("CORVELLA_KIOSK_SESSION");

    TestPlatform platform;
    ScreenInhibitor::setInstance(nullptr); // the real one, over the buses
    VendorSettings *settings = VendorSettings::loadOrCreate();
    StatusAreaPresenter area;
    int shown = 0;
    QObject::connect(&area, &QAbstractItemModel::rowsInserted, [&] { ++shown; });
    ScreenKeeper keeper(&area, settings);
    keeper.signedIn();
    QTRY_VERIFY_WITH_TIMEOUT(desktop.standIns->said("idle-lock idle block"), WAIT_MS);
    if (screenSaver)
        QTRY_COMPARE_WITH_TIMEOUT(desktop.standIns->linesStartingWith("inhibit ").size(), 1, WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(area.contains(ScreenKeeper::NOTICE_KEY), notice, WAIT_MS);
    // A connection that came back signs in again: no second request, no second notice.
    keeper.signedIn();
    QTest::qWait(300);
    QCOMPARE(shown, notice ? 1 : 0);
    if (notice)
        QCOMPARE(area.text(ScreenKeeper::NOTICE_KEY), QStringLiteral("The screen may turn off by itself"));

    keeper.signedOut();
    QVERIFY(!area.contains(ScreenKeeper::NOTICE_KEY));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.standIns->said("idle-released"), WAIT_MS);
}

QTEST_GUILESS_MAIN(TestScreenInhibit)
#include "tst_screeninhibit.moc"
