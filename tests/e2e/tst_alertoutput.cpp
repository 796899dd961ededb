// The new-order alert on a sound server of the test's own: a private PulseAudio with no
// output at first, as on a tablet whose speaker is plugged in after the client started.
// The client's alert (its player over Qt Multimedia, in this process) says there is no
// sound output, then plays on the output that appears, and on the next one that replaces
// it when it is unplugged, without a restart. What reaches an output is recorded from its
// monitor.

#include "EffectSoundPlayer.h"
#include "TestPlatform.h"
#include "control/NewOrderAlert.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <memory>
#include <sys/prctl.h>

namespace {

constexpr int WAIT_MS = 20000;
const QString NO_SOUND = QStringLiteral("No sound output: connect a speaker or check the volume");

// Records an output's monitor as 16-bit mono samples and keeps the loudest one.
class MonitorRecording
{
public:
    MonitorRecording(const QString &sink, const QProcessEnvironment &environment)
    {
        _parec.setProcessEnvironment(environment);
        QObject::connect(&_parec, &QProcess::readyReadStandardOutput, [this] {
            _pending += _parec.readAllStandardOutput();
            const qsizetype whole = _pending.size() & ~qsizetype(1);
            for (qsizetype i = 0; i < whole; i += 2)
                _peak = qMax(_peak, qAbs(int(qFromLittleEndian<qint16>(_pending.constData() + i))));
            _pending.remove(0, whole);
        });
        _parec.start(QStringLiteral("parec"),
            { "-d", sink + ".monitor", "--raw", "--format=s16le", "--channels=1", "--rate=22050" });
    }
    ~MonitorRecording()
    {
        _parec.kill();
        _parec.waitForFinished(5000);
    }
    int peak() const { return _peak; }

private:
    QProcess _parec;
    QByteArray _pending;
    int _peak = 0;
};

} // namespace

class TestAlertOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void alertPlaysOnAnOutputThatAppearsAfterStart();

private:
    // Runs pactl against the private server; its standard output.
    QString pactl(const QStringList &arguments);
    int recordersOf(const QString &sink);

    QTemporaryDir _dir;
    QProcessEnvironment _environment;
    QProcess _server;
};

void TestAlertOutput::initTestCase()
{
    for (const char *tool : { "pulseaudio", "pactl", "parec" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (Debian: pulseaudio, pulseaudio-utils); "
                                            "the alert's output is not tested")
                                 .arg(QString::fromLatin1(tool))));
    }
    QVERIFY(_dir.isValid());
    const QString socket = _dir.filePath("native");
    // The server's own files stay in the scratch folder, and nothing of the machine's
    // sound setup (a user's server, its cookie) is touched.
    _environment = QProcessEnvironment::systemEnvironment();
    _environment.insert("HOME", _dir.path());
    _environment.insert("XDG_RUNTIME_DIR", _dir.path());
    _environment.insert("XDG_CONFIG_HOME", _dir.filePath("config"));
    _environment.insert("PULSE_SERVER", "unix:" + socket);
    _environment.remove("DBUS_SESSION_BUS_ADDRESS");
    _server.setProcessEnvironment(_environment);
    _server.setProcessChannelMode(QProcess::MergedChannels);
    // The server goes with the test even when the test crashes or is killed at its timeout.
    _server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    _server.start(QStringLiteral("pulseaudio"),
        { "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "--disable-shm=yes",
            "--log-target=stderr", "-L",
            "module-native-protocol-unix socket=" + socket + " auth-anonymous=1" });
    QVERIFY2(_server.waitForStarted(10000), qPrintable(_server.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(pactl({ "info" }).contains("Server Name"), WAIT_MS);
    QCOMPARE(pactl({ "list", "short", "sinks" }).trimmed(), QString());
    // Before anything of Qt Multimedia starts, so that it finds the private server.
    qputenv("PULSE_SERVER", _environment.value("PULSE_SERVER").toUtf8());
}

void TestAlertOutput::cleanupTestCase()
{
    if (_server.state() == QProcess::NotRunning)
        return;
    _server.terminate();
    if (!_server.waitForFinished(10000)) {
        _server.kill();
        _server.waitForFinished(5000);
    }
}

QString TestAlertOutput::pactl(const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(_environment);
    tool.start(QStringLiteral("pactl"), arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// How many recordings listen to `sink`'s monitor.
int TestAlertOutput::recordersOf(const QString &sink)
{
    const QString sources = pactl({ "list", "short", "sources" });
    QString monitorIndex;
    for (const QString &line : sources.split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() > 1 && fields[1] == sink + ".monitor")
            monitorIndex = fields[0];
    }
    int count = 0;
    for (const QString &line : pactl({ "list", "short", "source-outputs" }).split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() > 1 && fields[1] == monitorIndex)
            ++count;
    }
    return count;
}

void TestAlertOutput::alertPlaysOnAnOutputThatAppearsAfterStart()
{
    TestPlatform platform;
    EffectSoundPlayer player;
    SoundPlayer::setInstance(&player);
    StatusAreaPresenter area;
    VendorSettings settings;
    settings.setOrderSoundInterval(5000);
    {
        NewOrderAlert alert(&area, &settings);
        alert.signedIn();
        alert.newOrdersWaiting();
        QVERIFY(!player.hasOutput());
        QCOMPARE(area.text(NewOrderAlert::NOTICE_KEY), NO_SOUND);

        // A speaker is plugged in: the notice says so before the next alert.
        const QString counterModule = pactl({ "load-module", "module-null-sink", "sink_name=counter",
                                                "sink_properties=device.description=Counter" })
                                          .trimmed();
        QVERIFY(!counterModule.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(
            area.text(NewOrderAlert::NOTICE_KEY), QStringLiteral("alert every 5 s"), WAIT_MS);
        {
            MonitorRecording counter("counter", _environment);
            QTRY_COMPARE_WITH_TIMEOUT(recordersOf("counter"), 1, WAIT_MS);
            platform.scheduler.advance(5000);
            QTRY_VERIFY_WITH_TIMEOUT(counter.peak() > 1000, WAIT_MS);
        }
        QVERIFY(player.effect());
        QCOMPARE(player.effect()->audioDevice().id(), QByteArray("counter"));

        // The speaker is unplugged, another is there: the alert moves to it.
        QVERIFY(!pactl({ "load-module", "module-null-sink", "sink_name=kitchen",
                           "sink_properties=device.description=Kitchen" })
                     .trimmed()
                     .isEmpty());
        pactl({ "unload-module", counterModule });
        // The next alert once Qt has heard of it (at most one sooner is lost on the old one):
        // the player has let its effect on the old output go.
        QTRY_COMPARE_WITH_TIMEOUT(QMediaDevices::defaultAudioOutput().id(), QByteArray("kitchen"), WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(!player.effect(), WAIT_MS);
        {
            MonitorRecording kitchen("kitchen", _environment);
            QTRY_COMPARE_WITH_TIMEOUT(recordersOf("kitchen"), 1, WAIT_MS);
            // Qt 6.4 may drop the first play of an effect made while its clip is still
            // cached for the one before: heard by the second alert at the latest.
            bool heard = false;
            for (int alerts = 0; alerts < 2 && !heard; ++alerts) {
                platform.scheduler.advance(5000);
                heard = QTest::qWaitFor([&kitchen] { return kitchen.peak() > 1000; }, WAIT_MS / 2);
            }
            QVERIFY(heard);
        }
        alert.signedOut();
    }
    SoundPlayer::setInstance(nullptr);
    // Qt loads the clip on a thread of its own; leaving while it still loads crashes in
    // Qt's sample cache at exit.
    if (player.effect())
        QTRY_VERIFY_WITH_TIMEOUT(player.effect()->status() != QSoundEffect::Loading, WAIT_MS);
}

QTEST_GUILESS_MAIN(TestAlertOutput)
#include "tst_alertoutput.moc"
