// The on-disk journal of staff actions: what it keeps, what survives a kill, whose entries
// a restore hands back, and how it behaves on a damaged file, a read-only folder or a full
// disk (made with tmpfs mounts: the tests run as root, and permissions alone stop no root).

#include "JournalEntries.h"
#include "service/ActionJournal.h"
#include "service/request/OrderActionRequest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

// Set only for the child that committedEntrySurvivesSigkill starts; main() reads it to choose
// between the child's work and the test suite.
const char *CHILD_FOLDER_VARIABLE = "CORVELLA_JOURNAL_CHILD_FOLDER";

// What the child process does: commit one entry, say so, and die at once by SIGKILL, as a
// flat battery would end it.
int runKilledChild(const QString &folder)
{
    ActionJournal journal;
    // Each way of failing has its own exit code: 3 for the open, 4 for the record, 5 if the signal
    // did not end the process.
    if (!journal.open(folder))
        return 3;
    JournalEntry e = journalEntry(QStringLiteral("4711"));
    e.minutes = 12;
    if (journal.record(e) <= 0)
        return 4;
    std::fputs("committed\n", stdout);
    // SIGKILL runs no stdio cleanup, and output to a pipe is buffered, so without this flush the
    // parent would never see the line.
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 5;
}

// A tmpfs mounted on a temporary folder for one test; unmounted when it goes.
class TmpfsFolder
{
public:
    bool mount(const QString &options)
    {
        // The outcome is kept so that the destructor unmounts only what was really mounted.
        _mounted = run({ QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
            QStringLiteral("tmpfs"), _dir.path() });
        return _mounted;
    }
    bool remount(const QString &options)
    {
        // Changes the options of the existing mount and keeps its files, so a test can put a file
        // there first and make the folder read-only afterwards.
        return run({ QStringLiteral("-o"), QStringLiteral("remount,") + options, _dir.path() });
    }
    // Takes up all free space.
    void fill() const
    {
        QFile filler(QDir(_dir.path()).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        // The flush after each block pushes it out of QFile's own buffer, so a full disk is
        // noticed at once and ends the loop.
        while (filler.write(block) == block.size() && filler.flush()) { }
    }
    QString path() const { return _dir.path(); }
    QString error() const { return _error; }
    ~TmpfsFolder()
    {
        // This body runs before `_dir` is destroyed, so the mount is detached before the temporary
        // folder is removed. With -l that works even while something still has a file open there.
        if (_mounted)
            QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), _dir.path() });
    }

private:
    bool run(const QStringList &arguments)
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        // A mount that cannot be started, takes over ten seconds, crashes or returns non-zero
        // counts as failed; the text kept for the skip message joins the tool's own output with
        // Qt's description.
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit
            || mount.exitCode() != 0) {
            _error = QString::fromLocal8Bit(mount.readAllStandardError()) + mount.errorString();
            return false;
        }
        return true;
    }

    QTemporaryDir _dir;
    bool _mounted = false;
    QString _error;
};

// The content is fixed at 8192 equal bytes, so that a test can compare it later and prove that the
// file was kept unchanged. A failing QVERIFY in here leaves only this helper, not the test that
// called it.
void writeGarbage(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, '\x5a'));
}

} // namespace

// Each test works in a temporary folder of its own, so none depends on what another left behind.
// Tests that check what is on disk close their journal, or let its process die, before another one
// opens the same file, because an open journal locks it.
class TestActionJournal : public QObject
{
    Q_OBJECT
private slots:
    void entryKeepsItsArgumentsExactly_data();
    void entryKeepsItsArgumentsExactly();
    void committedEntrySurvivesSigkill();
    void restoreKeepsAccountsAndServicesApart();
    void entriesOlderThanADayAreDroppedWithAWarning();
    void removedEntriesAndWrittenDockets();
    void journalOfTheEarlierVersionIsUpgradedInPlace();
    void damagedFileIsMovedAsideAndAFreshOneStarted();
    void journalThatCannotBeUsed_data();
    void journalThatCannotBeUsed();
    void diskFillingUpMidRunStopsProtectionOnce();
    void secondOpenOfOneFileIsRefused();
};

void TestActionJournal::entryKeepsItsArgumentsExactly_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<std::optional<qint32>>("minutes");
    QTest::addColumn<std::optional<QString>>("reason");
    // An absent value must stay distinct from 0 minutes and from an empty reason, hence optionals
    // and a separate row for each case.
    const std::optional<qint32> noTime;
    const std::optional<QString> noReason;
    QTest::newRow("accept without a time") << OrderActionRequest::ACCEPT << noTime << noReason;
    QTest::newRow("accept with 0 minutes")
        << OrderActionRequest::ACCEPT << std::optional<qint32>(0) << noReason;
    QTest::newRow("accept with 25 minutes")
        << OrderActionRequest::ACCEPT << std::optional<qint32>(25) << noReason;
    QTest::newRow("reject without a reason") << OrderActionRequest::REJECT << noTime << noReason;
    QTest::newRow("reject with the empty reason")
        << OrderActionRequest::REJECT << noTime << std::optional<QString>(QStringLiteral(""));
    // The quotes and the semicolon would show up any mishandling of special characters on the way
    // into the file or back.
    QTest::newRow("reject with a reason")
        << OrderActionRequest::REJECT << noTime
        << std::optional<QString>(QStringLiteral("Out of oat milk; sorry ' \""));
    QTest::newRow("ready") << OrderActionRequest::READY << noTime << noReason;
    QTest::newRow("top-up") << OrderActionRequest::TOPUP << noTime << noReason;
}

void TestActionJournal::entryKeepsItsArgumentsExactly()
{
    QFETCH(QString, action);
    QFETCH(std::optional<qint32>, minutes);
    QFETCH(std::optional<QString>, reason);
    QTemporaryDir folder;
    JournalEntry written = journalEntry(QStringLiteral("1001"), action);
    written.minutes = minutes;
    written.reason = reason;
    {
        // The inner scope destroys the first journal, and with it the lock on the file; the
        // reopening below would be refused otherwise.
        ActionJournal journal;
        QVERIFY(journal.open(folder.path()));
        // The journal assigns the id, so it is copied back into `written` for the comparison of
        // whole entries below.
        written.id = journal.record(written);
        QVERIFY(written.id > 0);
    }
    ActionJournal reopened;
    QVERIFY(reopened.open(folder.path()));
    const QList<JournalEntry> read = reopened.restore(written.userName, written.serviceAddress);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().minutes, minutes);
    QCOMPARE(read.first().reason.has_value(), reason.has_value());
    if (reason) {
        QCOMPARE(*read.first().reason, *reason);
        // QCOMPARE treats a null and an empty QString as equal, so only this line notices an empty
        // reason that came back as null.
        QVERIFY(!read.first().reason->isNull());
    }
    QVERIFY(read.first() == written);
    // Nothing of a password goes into the file.
    QFile file(reopened.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("password"));
}

// The commit is on disk when record() returns: a process killed right after it leaves an
// entry that a fresh process reads back whole.
void TestActionJournal::committedEntrySurvivesSigkill()
{
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child is this same executable. Without the variable it would run the whole suite,
    // including this test, and so start further children.
    environment.insert(QString::fromLatin1(CHILD_FOLDER_VARIABLE), folder.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));
    // Death by a signal is reported as CrashExit, while the child's return codes 3, 4 and 5 would
    // be a NormalExit. The output then shows that record() had returned before the kill.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("committed\n"));

    ActionJournal fresh;
    QVERIFY2(fresh.open(folder.path()), qPrintable(fresh.failure()));
    // These are the default user and host of journalEntry(), with which the child made its entry.
    const QList<JournalEntry> read
        = fresh.restore(QStringLiteral("owner@cafe.example"), QStringLiteral("api.test.example"));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().orderId, QStringLiteral("4711"));
    QCOMPARE(read.first().minutes, std::optional<qint32>(12));
    QVERIFY(!read.first().docketWritten);
}

void TestActionJournal::restoreKeepsAccountsAndServicesApart()
{
    QTemporaryDir folder;
    ActionJournal journal;
    QVERIFY(journal.open(folder.path()));
    // Entries 1 and 4 share both account and service; 2 differs only in the account and 3 only in
    // the service, so a restore that ignored either one would return too many.
    journal.record(journalEntry("1", OrderActionRequest::ACCEPT, "a@cafe.example", "api.one.example"));
    journal.record(journalEntry("2", OrderActionRequest::ACCEPT, "b@cafe.example", "api.one.example"));
    journal.record(journalEntry("3", OrderActionRequest::ACCEPT, "a@cafe.example", "api.two.example:8443"));
    journal.record(journalEntry("4", OrderActionRequest::REJECT, "a@cafe.example", "api.one.example"));

    QList<JournalEntry> mine = journal.restore("a@cafe.example", "api.one.example");
    QCOMPARE(mine.size(), 2);
    QCOMPARE(mine[0].orderId, QStringLiteral("1")); // in the order taken
    QCOMPARE(mine[1].orderId, QStringLiteral("4"));
    QCOMPARE(journal.entries().size(), 4); // a restore removes nothing

    // Removal goes by the same pair of account and service, so it takes 1 and 4 and must leave 2
    // and 3.
    journal.removeAccount("a@cafe.example", "api.one.example");
    QStringList left;
    for (const JournalEntry &e : journal.entries())
        left << e.orderId;
    QCOMPARE(left, QStringList({ "2", "3" }));
}

void TestActionJournal::entriesOlderThanADayAreDroppedWithAWarning()
{
    QTemporaryDir folder;
    ActionJournal journal;
    QVERIFY(journal.open(folder.path()));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    JournalEntry old = journalEntry("1");
    // One hour either side of the 24-hour limit: 25 hours old must go, 23 hours old must stay.
    old.takenAt = now.addSecs(-25 * 3600);
    JournalEntry recent = journalEntry("2");
    recent.takenAt = now.addSecs(-23 * 3600);
    journal.record(old);
    journal.record(recent);

    // Must come before the restore that logs the line; QTest also fails the test if the expected
    // warning never arrives.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("Dropping the journaled accept of order 1 .*24 hours"));
    // Passing the same `now` from which both ages were counted keeps the result independent of how
    // long the test takes.
    const QList<JournalEntry> kept = journal.restore(old.userName, old.serviceAddress, now);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().orderId, QStringLiteral("2"));
    // The old entry is gone from the journal itself, not just left out of the returned list.
    QCOMPARE(journal.entries().size(), 1);
}

void TestActionJournal::removedEntriesAndWrittenDockets()
{
    QTemporaryDir folder;
    qint64 kept = 0;
    {
        ActionJournal journal;
        QVERIFY(journal.open(folder.path()));
        // Two entries, one marked and the other removed, show that each call acts on the id it was
        // given and that both changes are still there after a reopen.
        const qint64 gone = journal.record(journalEntry("1"));
        kept = journal.record(journalEntry("2"));
        journal.markDocketWritten(kept);
        journal.remove(gone);
    }
    ActionJournal reopened;
    QVERIFY(reopened.open(folder.path()));
    const QList<JournalEntry> read = reopened.entries();
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().id, kept);
    QVERIFY(read.first().docketWritten);
}

// A journal written before dockets were named keeps its entries, ids and order; the docket
// column comes in empty and holds a name from then on.
void TestActionJournal::journalOfTheEarlierVersionIsUpgradedInPlace()
{
    QTemporaryDir folder;
    JournalEntry accept = journalEntry("1");
    accept.minutes = 15;
    accept.docketWritten = true;
    // Both entries belong to order 1, so only their ids and their sequence can tell them apart
    // after the upgrade.
    JournalEntry reject = journalEntry("1", OrderActionRequest::REJECT);
    reject.reason = QStringLiteral("");
    QVERIFY(writeVersionOneJournal(folder.path(), { accept, reject }));
    // The version may be read only while no journal has the file open, so it is checked here and
    // again after the scope below has closed the upgraded one.
    QCOMPARE(journalFileVersion(folder.path()), 1);
    {
        ActionJournal journal;
        QVERIFY2(journal.open(folder.path()), qPrintable(journal.failure()));
        const QList<JournalEntry> read = journal.entries();
        QCOMPARE(read.size(), 2);
        // The old file numbers its entries from 1 in the order written, and the upgrade must keep
        // those ids.
        accept.id = 1;
        reject.id = 2;
        // Stored to the millisecond.
        accept.takenAt = QDateTime::fromMSecsSinceEpoch(accept.takenAt.toMSecsSinceEpoch(), Qt::UTC);
        reject.takenAt = QDateTime::fromMSecsSinceEpoch(reject.takenAt.toMSecsSinceEpoch(), Qt::UTC);
        QCOMPARE(read, (QList<JournalEntry> { accept, reject }));
        QVERIFY(read.first().docket.isEmpty());
        // This entry was already marked as written in the old file, but without a name; the call
        // now adds one, which the reopened journal must return.
        journal.markDocketWritten(1, QStringLiteral("receipt_1.xml"));
        // Ids 1 and 2 are taken by the old entries, so numbering must go on above 2.
        QVERIFY(journal.record(journalEntry("2")) > 2);
    }
    QCOMPARE(journalFileVersion(folder.path()), ActionJournal::SCHEMA_VERSION);
    ActionJournal reopened;
    QVERIFY2(reopened.open(folder.path()), qPrintable(reopened.failure()));
    const QList<JournalEntry> read = reopened.entries();
    QCOMPARE(read.size(), 3);
    QCOMPARE(read.first().docket, QStringLiteral("receipt_1.xml"));
    QVERIFY(reopened.isProtected());
}

void TestActionJournal::damagedFileIsMovedAsideAndAFreshOneStarted()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ActionJournal::FILE_NAME);
    // The garbage has to be in place under the journal's own name before the open, which then
    // finds a file it cannot read.
    writeGarbage(path);
    ActionJournal journal;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is damaged; it was moved aside to"));
    QVERIFY2(journal.open(folder.path()), qPrintable(journal.failure()));
    QVERIFY(journal.isProtected());
    QVERIFY(journal.record(journalEntry("1")) > 0);
    // Exactly one file set aside, with its bytes unchanged, shows that the damaged journal was
    // renamed rather than overwritten or deleted.
    const QStringList aside
        = QDir(folder.path()).entryList({ ActionJournal::FILE_NAME + ".damaged-2*" }, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile moved(QDir(folder.path()).filePath(aside.first()));
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), QByteArray(8192, '\x5a'));
}

void TestActionJournal::journalThatCannotBeUsed_data()
{
    // These options are applied by a remount after the folder has been prepared, not by the first
    // mount.
    QTest::addColumn<QString>("mountOptions");
    QTest::addColumn<bool>("damagedFile");
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("read-only folder") << "ro" << false << false;
    QTest::newRow("damaged file in a read-only folder") << "ro" << true << false;
    QTest::newRow("full disk") << "size=64k" << false << true;
}

// It says why once, protects nothing, and a damaged file it cannot move stays as it was.
void TestActionJournal::journalThatCannotBeUsed()
{
    QFETCH(QString, mountOptions);
    QFETCH(bool, damagedFile);
    QFETCH(bool, fullDisk);
    TmpfsFolder folder;
    // Mounted writable at first, since the damaged file could not be written once the folder is
    // read-only.
    if (!folder.mount(QStringLiteral("size=1m")))
        QSKIP(qPrintable("cannot mount a tmpfs here: " + folder.error()));
    const QString path = QDir(folder.path()).filePath(ActionJournal::FILE_NAME);
    if (damagedFile)
        writeGarbage(path);
    QVERIFY(folder.remount(mountOptions));
    // Filled only after the remount has set the smaller size, so that no space is left when the
    // journal tries to create its file.
    if (fullDisk)
        folder.fill();

    ActionJournal journal;
    // The spy must exist before open(), because the signal is emitted during that call.
    QSignalSpy lost(&journal, &ActionJournal::protectionLost);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("The action journal .* cannot be opened: .*in memory only"));
    QVERIFY(!journal.open(folder.path()));
    QVERIFY(!journal.isProtected());
    QVERIFY(!journal.failure().isEmpty());
    QCOMPARE(lost.count(), 1);
    // Without protection, record() returns 0 and restore() an empty list. The count stays at 1
    // afterwards, so these calls do not announce the loss again.
    QCOMPARE(journal.record(journalEntry("1")), qint64(0));
    QVERIFY(journal.restore("owner@cafe.example", "api.test.example").isEmpty());
    QCOMPARE(lost.count(), 1);
    if (damagedFile) {
        QFile left(path);
        QVERIFY(left.open(QIODevice::ReadOnly));
        QCOMPARE(left.readAll(), QByteArray(8192, '\x5a'));
    }
}

void TestActionJournal::diskFillingUpMidRunStopsProtectionOnce()
{
    TmpfsFolder folder;
    // Room enough for the journal to open and take its first entry before the rest is filled up.
    if (!folder.mount(QStringLiteral("size=256k")))
        QSKIP(qPrintable("cannot mount a tmpfs here: " + folder.error()));
    ActionJournal journal;
    QVERIFY2(journal.open(folder.path()), qPrintable(journal.failure()));
    QVERIFY(journal.record(journalEntry("1")) > 0);
    QSignalSpy lost(&journal, &ActionJournal::protectionLost);
    folder.fill();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The action journal .* cannot record an action: "));
    // Starts above 0 so that the loop is entered; it stops at the first record() that returns 0,
    // or after 200 tries, in which case the check below fails.
    qint64 id = 1;
    // The WAL may still have room for a few frames; the disk runs out within a few commits.
    for (int i = 0; i < 200 && id > 0; ++i)
        id = journal.record(journalEntry(QString::number(100 + i)));
    QCOMPARE(id, qint64(0));
    QVERIFY(!journal.isProtected());
    QCOMPARE(lost.count(), 1);
    // Protection does not come back by itself: a further record() returns 0 as well and emits no
    // second signal.
    QCOMPARE(journal.record(journalEntry("2")), qint64(0));
    QCOMPARE(lost.count(), 1);
}

// The exclusive lock: a second journal on the same file (a second client) gets nothing.
void TestActionJournal::secondOpenOfOneFileIsRefused()
{
    QTemporaryDir folder;
    ActionJournal first;
    QVERIFY(first.open(folder.path()));
    ActionJournal second;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be opened"));
    QVERIFY(!second.open(folder.path()));
    // The refused open must not have disturbed the first journal, which can still record.
    QVERIFY(first.record(journalEntry("1")) > 0);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // An unset variable reads as empty, which is the normal test run. The check comes before
    // qExec, so the child runs none of the tests.
    const QString childFolder = qEnvironmentVariable(CHILD_FOLDER_VARIABLE);
    if (!childFolder.isEmpty())
        return runKilledChild(childFolder);
    TestActionJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_actionjournal.moc"
