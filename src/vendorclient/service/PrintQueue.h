#pragma once

#include "PrinterPort.h"
#include "service/ActionJournal.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>

class StatusAreaPresenter;
class Timer;

// The receipt printer's jobs, oldest first, each recorded in the journal's database before
// it is sent and removed only once the printer took all of it. A printer that is off, out
// of paper or unreachable keeps the jobs; they are tried again every 10 s and the status
// area says how many wait. After a restart the jobs not taken are sent again (a kill in the
// instant between the printer taking a job and its removal prints that one twice). A job
// older than 2 hours is dropped: paper that late would mislead the kitchen. Runs on the
// event thread; only the bytes go to the port's thread.
class PrintQueue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(bool testPrinting READ testPrinting NOTIFY testPrintingChanged)
public:
    static constexpr qint64 RETRY_INTERVAL_MS = 10000;
    static constexpr qint64 MAX_JOB_AGE_MS = qint64(2) * 60 * 60 * 1000;
    static constexpr qint64 TEST_PRINT_LIMIT_MS = 5000;
    static inline const QString KEY = QStringLiteral("printer");
    static inline const QString DROPPED_KEY = QStringLiteral("printerDropped");

    // `journal` may be nullptr: the jobs then live in memory only.
    PrintQueue(PrinterPort *port, ActionJournal *journal, StatusAreaPresenter *statusArea,
        QObject *parent = nullptr);

    // The wall clock that ages jobs across restarts; the system's unless replaced.
    void setClock(std::function<QDateTime()> now);

    // Takes up the jobs a previous run left, and sends them.
    void restore();
    // One job per copy, each recorded, then sent in turn.
    void enqueue(const QString &orderId, const QByteArray &bytes, int copies);

    int waiting() const { return int(_jobs.size()); }
    QList<PrintJob> jobs() const { return _jobs; }

    // Sends a short page to the printer of the settings (not recorded, not retried);
    // testPrintFinished says within 5 s whether the printer took it.
    Q_INVOKABLE void testPrint();
    bool testPrinting() const { return _testTimer != nullptr; }

signals:
    void waitingChanged();
    void testPrintingChanged();
    void testPrintFinished(bool taken, const QString &message);

private:
    void pump();
    void onFinished(qint64 job, PrinterPort::Outcome outcome, const QString &detail);
    void endTestPrint(bool taken, const QString &message);
    void dropExpired();
    void showWaiting();
    void retryLater();

    PrinterPort *_port;
    ActionJournal *_journal;
    StatusAreaPresenter *_statusArea;
    std::function<QDateTime()> _now;
    QList<PrintJob> _jobs;
    qint64 _inFlight = 0;
    qint64 _unrecordedIds = 0; // counts down: jobs the journal could not take
    bool _printerDown = false;
    Timer *_retry = nullptr;
    Timer *_testTimer = nullptr;
};
