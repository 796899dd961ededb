/*
 * Feeds dockets to a PrintQueue and plays the printer by hand, checking what is sent, kept in the
 * journal and shown in the status area. enqueue records a job and send passes it to the scripted
 * port, where it rests in `pending` until the test calls answer; the `finished` signal then lets
 * the queue go on to its next job within the same call. Retries and job ages run on the platform's
 * virtual scheduler. A restart is played by dropping the queue, calling start and then restore,
 * with journal, port and status area carried over.
 */
#include "LogCapture.h"
#include "TestPlatform.h"
#include "presenter/StatusAreaPresenter.h"
#include "service/ActionJournal.h"
#include "service/PrintQueue.h"
#include "settings/VendorSettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The data tables below hold outcomes in QVariant columns, which need the type declared at global
// scope before its first use there.
Q_DECLARE_METATYPE(PrinterPort::Outcome)

namespace {

// A printer the test answers for: it keeps what it was sent until told how it went.
class ScriptedPrinterPort : public PrinterPort
{
public:
    struct Sent
    {
        qint64 job;
        QString host;
        QByteArray bytes;
    };
    void send(qint64 job, const PrinterAddress &address, const QByteArray &bytes) override
    {
        pending.append({ job, address.host, bytes });
    }
    // Answers the oldest job sent; the bytes of those taken go to `printed`.
    void answer(Outcome outcome)
    {
        // On failure this leaves only answer, not the test that called it; the failure is recorded
        // and the test runs on.
        QVERIFY(!pending.isEmpty());
        // Copied and removed before the signal goes out, because the queue sends its next job from
        // inside `finished` and so appends to `pending` during the emit.
        const Sent sent = pending.takeFirst();
        if (outcome == Outcome::Taken)
            printed.append(sent.bytes);
        emit finished(sent.job, outcome, QStringLiteral("scripted"));
    }
    QList<Sent> pending;
    QList<QByteArray> printed;
};

// What virtual time 0 reads as on the wall clock: at 10000 ms the queue sees 11:00:10 UTC.
const QDateTime START = QDateTime(QDate(2026, 12, 31), QTime(11, 0), Qt::UTC);

// A queue with a printer set, a journal in a folder of its own and the wall clock tied to
// virtual time.
struct QueueFixture
{
    QueueFixture()
    {
        VendorSettings::loadOrCreate()->setPrinterAddress(QStringLiteral("tcp://printer.test"));
        journal.open(folder.path());
        start();
    }
    // A new run of the client on the same journal, as after a restart.
    void start()
    {
        // The new queue is built before an assigned one is released, so tests reset the old one
        // first; otherwise two queues would briefly share the port and the journal.
        queue = std::make_unique<PrintQueue>(&port, &journal, &statusArea);
        queue->setClock([this] { return START.addMSecs(platform.scheduler.now()); });
    }
    QString notice() const { return statusArea.text(PrintQueue::KEY); }

    TestPlatform platform;
    QTemporaryDir folder;
    ActionJournal journal;
    StatusAreaPresenter statusArea;
    ScriptedPrinterPort port;
    // Declared last and so destroyed first, while the port, journal and status area it holds
    // pointers to are still alive.
    std::unique_ptr<PrintQueue> queue;
};

} // namespace

class TestPrintQueue : public QObject
{
    Q_OBJECT
private slots:
    void eachCopyIsRecordedBeforeItIsSent();
    void refusingPrinterKeepsTheJobsAndIsRetriedEvery10s_data();
    void refusingPrinterKeepsTheJobsAndIsRetriedEvery10s();
    void restartResendsWhatWasNotTaken();
    void killAfterThePrinterTookAJobPrintsItOnceMore();
    void jobsOlderThanTwoHoursAreDropped();
    void testPrintSaysWithinFiveSeconds_data();
    void testPrintSaysWithinFiveSeconds();
};

void TestPrintQueue::eachCopyIsRecordedBeforeItIsSent()
{
    QueueFixture f;
    f.queue->enqueue("SO-1", "one", 2);
    f.queue->enqueue("SO-2", "two", 1);
    // One at a time, and every job on disk before the printer sees it.
    QCOMPARE(f.port.pending.size(), 1);
    // Copies are separate records: two for SO-1 and one for SO-2. Each Taken removes one, so a
    // crash between copies repeats no copy already confirmed.
    QCOMPARE(f.journal.printJobs().size(), 3);
    f.port.answer(PrinterPort::Outcome::Taken);
    QCOMPARE(f.journal.printJobs().size(), 2);
    f.port.answer(PrinterPort::Outcome::Taken);
    f.port.answer(PrinterPort::Outcome::Taken);
    QCOMPARE(f.port.printed, (QList<QByteArray> { "one", "one", "two" }));
    QVERIFY(f.journal.printJobs().isEmpty());
    QCOMPARE(f.queue->waiting(), 0);
}

void TestPrintQueue::refusingPrinterKeepsTheJobsAndIsRetriedEvery10s_data()
{
    QTest::addColumn<PrinterPort::Outcome>("outcome");
    QTest::newRow("offline") << PrinterPort::Outcome::Offline;
    QTest::newRow("out of paper") << PrinterPort::Outcome::PaperOut;
    QTest::newRow("unreachable") << PrinterPort::Outcome::Unreachable;
}

void TestPrintQueue::refusingPrinterKeepsTheJobsAndIsRetriedEvery10s()
{
    QFETCH(PrinterPort::Outcome, outcome);
    QueueFixture f;
    LogCapture log;
    f.queue->enqueue("SO-1", "first", 1);
    f.port.answer(outcome);
    QCOMPARE(f.notice(), QString("Printer offline: 1 dockets waiting"));
    f.queue->enqueue("SO-2", "second", 1);
    QCOMPARE(f.notice(), QString("Printer offline: 2 dockets waiting"));
    // The new job waits for the running retry interval instead of trying a printer known to
    // refuse.
    QVERIFY(f.port.pending.isEmpty());

    f.platform.scheduler.advance(PrintQueue::RETRY_INTERVAL_MS - 1);
    QVERIFY(f.port.pending.isEmpty());
    f.platform.scheduler.advance(1);
    QCOMPARE(f.port.pending.size(), 1);
    f.port.answer(outcome);
    // The interval counts anew from the second refusal. The retry sends only the first job; the
    // second follows inside the answer that takes the first.
    f.platform.scheduler.advance(PrintQueue::RETRY_INTERVAL_MS);
    // The printer is back: both print in the order taken, and the notice counts down.
    f.port.answer(PrinterPort::Outcome::Taken);
    QCOMPARE(f.notice(), QString("Printer offline: 1 dockets waiting"));
    f.port.answer(PrinterPort::Outcome::Taken);
    QVERIFY(!f.statusArea.contains(PrintQueue::KEY));
    QCOMPARE(f.port.printed, (QList<QByteArray> { "first", "second" }));
    // Said once for the spell, not at every retry.
    QCOMPARE(log.matching("Receipt printer").size(), 1);
}

void TestPrintQueue::restartResendsWhatWasNotTaken()
{
    QueueFixture f;
    f.queue->enqueue("SO-1", "first", 1);
    f.queue->enqueue("SO-2", "second", 1);
    f.port.answer(PrinterPort::Outcome::Taken);
    // The client stops with the second one out and unanswered.
    f.queue.reset();
    // The old run's unanswered send is still held by the port; cleared, so that the next answer
    // goes to what the new run sends.
    f.port.pending.clear();
    f.start();
    f.queue->restore();
    QCOMPARE(f.queue->waiting(), 1);
    f.port.answer(PrinterPort::Outcome::Taken);
    QCOMPARE(f.port.printed, (QList<QByteArray> { "first", "second" }));
}

void TestPrintQueue::killAfterThePrinterTookAJobPrintsItOnceMore()
{
    QueueFixture f;
    f.queue->enqueue("SO-1", "only", 1);
    // The printer has every byte; the client dies before it hears so.
    f.port.printed.append(f.port.pending.takeFirst().bytes);
    f.queue.reset();
    f.start();
    f.queue->restore();
    f.port.answer(PrinterPort::Outcome::Taken);
    // A third run finds nothing to restore, which shows that the Taken heard by the second run
    // also cleared the journal.
    f.queue.reset();
    f.start();
    f.queue->restore();
    QVERIFY(f.port.pending.isEmpty());
    QCOMPARE(f.port.printed, (QList<QByteArray> { "only", "only" }));
}

void TestPrintQueue::jobsOlderThanTwoHoursAreDropped()
{
    QueueFixture f;
    LogCapture log;
    f.queue->enqueue("SO-137", "late", 1);
    f.port.answer(PrinterPort::Outcome::Offline);
    f.platform.scheduler.advance(PrintQueue::RETRY_INTERVAL_MS);
    f.queue->enqueue("SO-138", "later", 1);
    // Each retry finds the printer still off, until the first job is too old.
    while (f.platform.scheduler.now() < PrintQueue::MAX_JOB_AGE_MS) {
        // Ends because a refusal sends nothing more until the retry timer fires.
        while (!f.port.pending.isEmpty())
            f.port.answer(PrinterPort::Outcome::Offline);
        f.platform.scheduler.advance(PrintQueue::RETRY_INTERVAL_MS);
    }
    while (!f.port.pending.isEmpty())
        f.port.answer(PrinterPort::Outcome::Offline);
    // With 10 s retries and a 2 h limit the clock now stands at 2 h 10 s. The first job is over
    // the limit; the second, taken at 10 s, is exactly 2 h old and still kept.
    f.platform.scheduler.advance(PrintQueue::RETRY_INTERVAL_MS);
    QCOMPARE(f.queue->waiting(), 1);
    QCOMPARE(f.journal.printJobs().size(), 1);
    // The notice shows the order without its "SO-" prefix, while the log line keeps the full id.
    QCOMPARE(f.statusArea.text(PrintQueue::DROPPED_KEY),
        QString("Docket for order 137 not printed: it waited more than 2 hours"));
    QCOMPARE(log.matching("Dropping the print job of order SO-137").size(), 1);
    f.port.answer(PrinterPort::Outcome::Taken);
    QCOMPARE(f.port.printed, (QList<QByteArray> { "later" }));
}

void TestPrintQueue::testPrintSaysWithinFiveSeconds_data()
{
    QTest::addColumn<int>("answerAfterMs");
    QTest::addColumn<PrinterPort::Outcome>("outcome");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("message");
    // One millisecond inside the limit of 5000.
    QTest::newRow("taken") << 4999 << PrinterPort::Outcome::Taken << true
                           << "The printer took the test page.";
    QTest::newRow("out of paper") << 10 << PrinterPort::Outcome::PaperOut << false
                                  << "The printer did not take the test page: out of paper";
    // The printer does take the page, but a second too late, so the verdict already given at five
    // seconds stands.
    QTest::newRow("no answer in time") << 6000 << PrinterPort::Outcome::Taken << false
                                       << "The printer did not take the test page within 5 seconds.";
}

void TestPrintQueue::testPrintSaysWithinFiveSeconds()
{
    QFETCH(int, answerAfterMs);
    QFETCH(PrinterPort::Outcome, outcome);
    QFETCH(bool, taken);
    QFETCH(QString, message);
    QueueFixture f;
    QSignalSpy finished(f.queue.get(), &PrintQueue::testPrintFinished);
    f.queue->testPrint();
    QVERIFY(f.queue->testPrinting());
    QCOMPARE(f.port.pending.size(), 1);
    // The escape ends at '@', which is no hex digit, so the bytes are ESC and '@'.
    QVERIFY(f.port.pending.first().bytes.startsWith("\x1b@"));
    f.platform.scheduler.advance(answerAfterMs);
    f.port.answer(outcome);
    // In the late row the signal came during the advance, and the answer after it must not add a
    // second one.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), taken);
    QCOMPARE(finished.first().at(1).toString(), message);
    QVERIFY(!f.queue->testPrinting());
    // Never kept or retried.
    QVERIFY(f.journal.printJobs().isEmpty());
}

QTEST_GUILESS_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
