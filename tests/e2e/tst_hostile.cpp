// Whatever the network hands over, intake goes on: the client itself (the application, on
// a settings folder of its own, signed in by itself from the keyring) against a service
// that answers every request with an endless chunked body, a huge announced body, or a
// trickle of one byte every 5 s. The three run at once, each against a simulator of its
// own, since each needs the better part of a minute. For each: the client's memory stays
// under 300 MB, the requests end with the refusal or the timeout, the connection is given
// up as lost, polling goes on meanwhile, and once the service behaves again a new order is
// read as usual.

#include "ServiceSim.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The faults stay on at least this long, and until the connection is given up.
constexpr qint64 HOSTILE_MS = 45000;
constexpr qint64 MEMORY_BOUND_KB = 300 * 1024;
// AddressSanitizer holds freed memory in quarantine (256 MB by default) and shadows the
// rest, so under it the bound says nothing; the plain build is where it is judged.
#ifdef __SANITIZE_ADDRESS__
constexpr bool MEMORY_IS_JUDGED = false;
#else
constexpr bool MEMORY_IS_JUDGED = true;
#endif

// The peak and current resident memory of a process, in kB, from /proc.
qint64 procStatusKb(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

struct HostileRun
{
    QString kind; // the simulator's fault kind
    QString outcome; // how its requests show in the request log
    QString evidence; // the client's log line that ends such a request

    ServiceSim sim;
    QTemporaryDir config;
    QProcess app;
    QString log;
    qint64 peakKb = 0;

    QString readLog()
    {
        log += QString::fromUtf8(app.readAll());
        return log;
    }
    void sampleMemory()
    {
        if (app.state() == QProcess::Running)
            peakKb = qMax(peakKb, procStatusKb(app.processId(), "VmHWM"));
    }
    ~HostileRun()
    {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(10000);
        }
        if (QTest::currentTestFailed())
            qInfo().noquote() << kind << "client log:" << log.right(4000);
    }
};

// Stores the demo account, its password in the keyring, and sign-in by itself.
bool provision(const QString &configDir)
{
    QProcess tool;
    tool.start(QStringLiteral(VENDOR_CONFIG_EXECUTABLE),
        { "--config-dir", configDir, "--set", "userName=" + DEMO_USER, "--set", "autoSignIn=true", "--set",
            "doAutoSignIn=true", "--password-stdin" });
    tool.write(DEMO_PASSWORD.toUtf8() + '\n');
    tool.closeWriteChannel();
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        qWarning().noquote() << "corvella-vendor-config:" << tool.readAllStandardError();
        return false;
    }
    return true;
}

int countIn(const QList<QJsonObject> &log, const QString &outcome)
{
    int n = 0;
    for (const QJsonObject &line : log)
        n += line.value("path").toString().startsWith("/1.0/orders/menu") && line.value("outcome") == outcome;
    return n;
}

} // namespace

class Hostile : public QObject
{
    Q_OBJECT
private slots:
    void intakeGoesOnWhateverTheServiceSends();
};

void Hostile::intakeGoesOnWhateverTheServiceSends()
{
    std::vector<std::unique_ptr<HostileRun>> runs;
    const auto add = [&](const QString &kind, const QString &outcome, const QString &evidence) {
        auto run = std::make_unique<HostileRun>();
        run->kind = kind;
        run->outcome = outcome;
        run->evidence = evidence;
        runs.push_back(std::move(run));
    };
    add("endless", "endless", "refused: more than 16777216 bytes of body");
    add("huge", "huge", "refused: Content-Length 200000000 is over the limit of 16777216 bytes");
    add("trickle", "trickle", "Request timed out");

    for (auto &run : runs) {
        run->sim.setExtraArguments({ "--control-port", "0" });
        QVERIFY2(run->sim.start(), qPrintable(run->sim.failure()));
        QVERIFY(provision(run->config.path()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        run->app.setProcessEnvironment(environment);
        run->app.setProcessChannelMode(QProcess::MergedChannels);
        run->app.start(QStringLiteral(CORVELLA_VENDOR_EXECUTABLE),
            { "--config-dir", run->config.path(), "--api-host", run->sim.apiHost(), "--ca-file",
                run->sim.caFile() });
    }
    for (auto &run : runs)
        QTRY_VERIFY2_WITH_TIMEOUT(run->readLog().contains("Orders answer: "),
            qPrintable(run->kind + ": " + run->log.right(3000)), 60000);

    // Every request below /1.0 gets the hostile answer from now on.
    for (auto &run : runs) {
        const QJsonObject set
            = run->sim.control("POST", "faults", { { "kind", run->kind }, { "count", -1 } });
        QVERIFY2(!set.isEmpty(), qPrintable(run->kind));
    }
    QElapsedTimer hostile;
    hostile.start();
    const auto allLost = [&] {
        return std::all_of(runs.begin(), runs.end(),
            [](const auto &run) { return run->log.contains("Connection to the service lost"); });
    };
    while (hostile.elapsed() < HOSTILE_MS || !allLost()) {
        QTest::qWait(500);
        for (auto &run : runs) {
            run->readLog();
            run->sampleMemory();
            QVERIFY2(run->app.state() == QProcess::Running, qPrintable(run->kind + ": the client ended"));
        }
        QVERIFY2(hostile.elapsed() < 3 * HOSTILE_MS, "the connection was not given up as lost");
    }
    const qint64 hostileMs = hostile.elapsed();
    for (auto &run : runs) {
        QVERIFY2(run->log.contains(run->evidence), qPrintable(run->kind));
        // Polling went on through it: several orders requests met the fault.
        const int polls = countIn(run->sim.requestLog(), run->outcome);
        QVERIFY2(polls >= 3, qPrintable(QStringLiteral("%1: %2 polls").arg(run->kind).arg(polls)));
        qInfo().noquote() << QStringLiteral("%1: peak %2 MB over %3 s, %4 orders polls met it")
                                 .arg(run->kind)
                                 .arg(run->peakKb / 1024)
                                 .arg(hostileMs / 1000)
                                 .arg(polls);
        QVERIFY(run->peakKb > 0);
        QVERIFY2(!MEMORY_IS_JUDGED || run->peakKb < MEMORY_BOUND_KB,
            qPrintable(QStringLiteral("%1: peak %2 kB").arg(run->kind).arg(run->peakKb)));
    }

    // The service behaves again: the next poll finds it, and a new order is read as usual.
    QList<QString> orderIds;
    for (auto &run : runs) {
        QVERIFY(!run->sim.control("POST", "faults/clear").isEmpty());
        orderIds << run->sim.addOrder();
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        HostileRun &run = *runs[i];
        const qsizetype lost = run.log.lastIndexOf("Connection to the service lost");
        QTRY_VERIFY2_WITH_TIMEOUT(run.readLog().indexOf("Connection to the service established", lost) > lost,
            qPrintable(run.kind), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(
            run.readLog().contains("Added Order " + orderIds[int(i)]), qPrintable(run.kind), 60000);
        run.sampleMemory();
        QVERIFY2(!MEMORY_IS_JUDGED || run.peakKb < MEMORY_BOUND_KB, qPrintable(run.kind));
    }
}

QTEST_GUILESS_MAIN(Hostile)
#include "tst_hostile.moc"
