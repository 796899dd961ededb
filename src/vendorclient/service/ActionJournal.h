#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QSqlDatabase;
class QSqlQuery;

// One staff action as the journal keeps it: enough to send the same request again after a
// restart, and to tell whose it was. The password is never part of it.
struct JournalEntry
{
    qint64 id = 0; // given by the journal
    QString userName;
    QString serviceAddress; // the API host the action was meant for
    QString orderId;
    QString action; // OrderActionRequest::ACCEPT, REJECT, READY or TOPUP
    // An accept without a time sends {}, one of 0 minutes {"eta": 0}.
    std::optional<qint32> minutes;
    // No reason sends {}, the empty reason {"reason": ""}.
    std::optional<QString> reason;
    QDateTime takenAt; // UTC
    bool docketWritten = false;
    QString docket; // the docket file written for an accept, when one was

    bool operator==(const JournalEntry &other) const = default;
};

// One job for the receipt printer: the bytes of one copy of an order's docket.
struct PrintJob
{
    qint64 id = 0; // given by the journal
    QString orderId;
    QDateTime createdAt; // UTC
    QByteArray bytes;

    bool operator==(const PrintJob &other) const = default;
};

// The staff's order actions on disk until the service has them, so that no tap is lost to
// a crash, a reboot or a flat battery. An SQLite database in the settings folder, held
// with an exclusive lock for the life of the process; each action is committed durably
// (synchronous=FULL) before the action queue sees it.
//
// A journal that cannot be opened, read or written never stops an action: it falls back
// to doing nothing, says why once (a warning line and protectionLost()), and the queue
// works in memory. A database that is not one (a damaged file) is moved aside with a
// timestamp and a fresh one started; where the folder does not allow that, the file is
// left in place unused.
class ActionJournal : public QObject
{
    Q_OBJECT
public:
    static inline const QString FILE_NAME = QStringLiteral("corvella-vendor-journal.sqlite");
    // 2: each accept keeps the name of its docket file. A journal of version 1 is upgraded
    // in place when it is opened.
    // 3: the receipt printer's jobs, in a table of their own, until the printer took them.
    // 4: the table accept_times (AcceptTimeStore) beside the actions.
    // 5: the day's finished orders (done_orders, kept by DoneOrderStore).
    // New tables need no step of their own: they are created when missing.
    static constexpr int SCHEMA_VERSION = 5;
    // Older entries are dropped at restore: an order that old is long decided.
    static constexpr qint64 MAX_ENTRY_AGE_MS = qint64(24) * 60 * 60 * 1000;

    explicit ActionJournal(QObject *parent = nullptr);
    ~ActionJournal() override;

    // Opens (or creates) the journal in `folder`; false, and unprotected, when it cannot.
    bool open(const QString &folder);
    void close();

    // Whether actions are on disk: open, and nothing has failed since.
    bool isProtected() const { return _protected; }
    // Why not, once something failed; empty while protected or before open().
    QString failure() const { return _failure; }
    QString filePath() const { return _filePath; }

    // Commits the entry durably; its id, or 0 when the journal is not protected (then the
    // action goes on in memory only).
    virtual qint64 record(const JournalEntry &entry);
    void markDocketWritten(qint64 id, const QString &docket = QString());
    // Removal need not be durable: a lost one costs one resend, which the service refuses.
    void remove(qint64 id);
    // The account's entries for that service, oldest first; entries older than
    // MAX_ENTRY_AGE_MS at `now` are dropped with a warning line. Other accounts' and other
    // services' entries are left alone.
    QList<JournalEntry> restore(const QString &userName, const QString &serviceAddress,
        const QDateTime &now = QDateTime::currentDateTimeUtc());
    // Drops every entry of the account for that service (a confirmed sign-out).
    void removeAccount(const QString &userName, const QString &serviceAddress);
    // Every entry, oldest first; for tests and diagnostics.
    QList<JournalEntry> entries();
    // The journal's own connection, for the stores that keep their tables in its file (one
    // connection holds the file's exclusive lock); invalid while the journal is not protected.
    QSqlDatabase database() const;

    // A receipt printer's job, committed before it is sent; its id, or 0 when the journal
    // is not protected.
    qint64 recordPrintJob(const PrintJob &job);
    void removePrintJob(qint64 id);
    // Every job not yet taken by the printer, oldest first.
    QList<PrintJob> printJobs();

    // The journal the application opened in its settings folder; nullptr when there is none
    // (then actions live in memory only, as in unit tests that install none).
    static ActionJournal *instance();
    // Installs `journal` (not owned).
    static void setInstance(ActionJournal *journal);

signals:
    // The journal stopped protecting actions; `why` is a short reason for the log.
    void protectionLost(const QString &why);

private:
    bool openFile(QString *why, bool *damaged);
    bool moveAsideDamagedFile();
    void fail(const QString &what, const QString &why);
    QList<JournalEntry> select(const QString &where, const QVariantList &values);
    // Runs one statement; on failure the journal stops protecting and says `what` failed.
    bool exec(QSqlQuery &q, const QString &sql, const QVariantList &values, const QString &what);
    bool exec(const QString &sql, const QVariantList &values, const QString &what);

    QString _connectionName;
    QString _filePath;
    QString _failure;
    bool _protected = false;
};
