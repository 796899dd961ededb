// One client per settings folder: the real client started twice on one folder runs once,
// and the second start brings the first one forward and ends.

#include "InstanceChannel.h"
#include "InstanceLock.h"
#include "TestFiles.h"
#include "TestPlatform.h"

#include <QDirIterator>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {

// The client as staff start it, offscreen, on a settings folder of the test's.
class ClientProcess
{
public:
    explicit ClientProcess(const QString &folder, const QStringList &extra = {},
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
    {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        _process.setProcessEnvironment(environment);
        _process.setProcessChannelMode(QProcess::SeparateChannels);
        _process.start(
            QStringLiteral(CORVELLA_VENDOR_EXECUTABLE), QStringList { "--config-dir", folder } + extra);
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
    void filesOfTheClientAreTheUsersAlone();
    void connectionIsBoundedInSizeAndTime_data();
    void connectionIsBoundedInSizeAndTime();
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

void TestSingleInstance::filesOfTheClientAreTheUsersAlone()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("profile"); // made by the client
    const mode_t previous = ::umask(022); // a session's usual one
    // Settings from the command line are saved before the window opens; the journal is
    // opened once its first frame is drawn.
    ClientProcess client(folder, { "--pos-mode", "1", "--pos-output-dir", dir.filePath("dockets") });
    ::umask(previous);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(folder).filePath("corvella-vendor-journal.sqlite")), 60000);
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    // The settings, the journal, the log and the lock at least.
    QVERIFY2(files.size() >= 4, qPrintable(files.join(", ")));
    QCOMPARE(notPrivateUnder(folder), QStringList());
}

void TestSingleInstance::connectionIsBoundedInSizeAndTime_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("waitMs"); // virtual time before the connection must be gone; 0: at once
    QTest::newRow("a line that never ends")
        << QByteArray(InstanceChannel::MAX_REQUEST_BYTES + 1000, 'x') << 0;
    QTest::newRow("silence") << QByteArray() << InstanceChannel::CONNECTION_TIMEOUT_MS;
    QTest::newRow("a request that stops halfway")
        << QByteArray("sh") << InstanceChannel::CONNECTION_TIMEOUT_MS;
}

void TestSingleInstance::connectionIsBoundedInSizeAndTime()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, waitMs);
    TestPlatform platform;
    QTemporaryDir folder;
    InstanceChannel channel(folder.path());
    QVERIFY(channel.listen());
    int shown = 0;
    connect(&channel, &InstanceChannel::showRequested, this, [&] { ++shown; });

    QLocalSocket bad;
    bad.connectToServer(InstanceChannel::serverName(folder.path()));
    QVERIFY(bad.waitForConnected(5000));
    bad.write(sent);
    bad.flush();
    QTest::qWait(100); // the channel has the connection and what came on it
    if (waitMs > 0) {
        platform.scheduler.advance(waitMs - 1);
        QTest::qWait(50);
        QCOMPARE(bad.state(), QLocalSocket::ConnectedState);
        platform.scheduler.advance(1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(bad.state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(shown, 0);

    // The channel still answers a proper request.
    QLocalSocket good;
    good.connectToServer(InstanceChannel::serverName(folder.path()));
    QVERIFY(good.waitForConnected(5000));
    good.write("show\n");
    QTRY_VERIFY_WITH_TIMEOUT(good.canReadLine(), 5000);
    QCOMPARE(good.readLine(), QByteArray("shown\n"));
    QCOMPARE(shown, 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
