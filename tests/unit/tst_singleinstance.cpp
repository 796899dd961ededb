// One client per settings folder: the real client started twice on one folder runs once,
// and the second start brings the first one forward and ends.

#include "InstanceChannel.h"
#include "InstanceLock.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The client as staff start it, offscreen, on a settings folder of the test's.
class ClientProcess
{
public:
    explicit ClientProcess(const QString &folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        _process.setProcessEnvironment(environment);
        _process.setProcessChannelMode(QProcess::SeparateChannels);
        _process.start(QStringLiteral(CORVELLA_VENDOR_EXECUTABLE), { "--config-dir", folder });
    }
    ~ClientProcess()
    {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(10000);
        }
    }
    QProcess &process() { return _process; }
    QString output()
    {
        _output += _process.readAllStandardOutput() + _process.readAllStandardError();
        return QString::fromUtf8(_output);
    }

private:
    QProcess _process;
    QByteArray _output;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartOnOneFolderBringsTheFirstForward();
    void lockHeldForAMomentDoesNotStopTheClient();
    void socketNameFollowsTheFolderNotItsSpelling();
};

void TestSingleInstance::secondStartOnOneFolderBringsTheFirstForward()
{
    QTemporaryDir folder;
    ClientProcess first(folder.path());
    // Watched without taking the lock: a probe holding it would look like a client.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(InstanceLock::lockFilePath(folder.path())), 30000);

    ClientProcess second(folder.path());
    QVERIFY(second.process().waitForFinished(30000));
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process().exitCode(), 0);
    QVERIFY2(second.output().contains("already runs on this settings folder"), qPrintable(second.output()));
    QTRY_VERIFY2_WITH_TIMEOUT(
        first.output().contains("bringing the window forward"), qPrintable(first.output()), 10000);
    QCOMPARE(first.process().state(), QProcess::Running);

    // Another folder is another client's.
    QTemporaryDir other;
    ClientProcess third(other.path());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(InstanceLock::lockFilePath(other.path())), 30000);
    QVERIFY(InstanceLock::isHeldElsewhere(other.path()));
    QCOMPARE(third.process().state(), QProcess::Running);
}

// A tool that looks whether a client runs takes the lock for a moment; a client started
// then must not give up because the holder does not answer.
void TestSingleInstance::lockHeldForAMomentDoesNotStopTheClient()
{
    QTemporaryDir folder;
    auto probe = std::make_unique<InstanceLock>(folder.path());
    QVERIFY(probe->tryAcquire());
    // Where the client asks the holder to come forward: the probe lets go instead of answering.
    QLocalServer holder;
    QVERIFY(holder.listen(InstanceChannel::serverName(folder.path())));
    bool asked = false;
    connect(&holder, &QLocalServer::newConnection, this, [&] {
        asked = true;
        probe.reset();
        holder.nextPendingConnection()->abort();
    });

    ClientProcess client(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(asked, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(InstanceLock::lockFilePath(folder.path())), 30000);
    QVERIFY(InstanceLock::isHeldElsewhere(folder.path()));
    QCOMPARE(client.process().state(), QProcess::Running);
}

void TestSingleInstance::socketNameFollowsTheFolderNotItsSpelling()
{
    QTemporaryDir folder;
    QTemporaryDir other;
    const QString name = InstanceChannel::serverName(folder.path());
    QCOMPARE(InstanceChannel::serverName(folder.path() + "/../" + QFileInfo(folder.path()).fileName() + "/"),
        name);
    QVERIFY(InstanceChannel::serverName(other.path()) != name);
    // Nobody listens on a folder without a client.
    QVERIFY(!InstanceChannel::askToShow(other.path(), 300));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
