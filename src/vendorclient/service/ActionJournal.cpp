/*
 * Stores staff actions and print jobs in an SQLite file so that they outlast a restart, and lends
 * its connection to other stores through database(). open() must succeed first: it sets
 * _protected, without which exec() and database() refuse. Every record, removal and read then goes
 * through exec(), and the first failure ends protection until the next open(). From there on
 * records return 0 and reads come back empty, without further warnings.
 */
#include "ActionJournal.h"

#include "Logging.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Not owned. The destructor clears it, but only if it still points to the journal being destroyed.
ActionJournal *g_instance = nullptr;

// SQLite's primary result codes for a file that is no database or a damaged one.
constexpr int SQLITE_CORRUPT_CODE = 11;
constexpr int SQLITE_NOTADB_CODE = 26;

bool isDamage(const QSqlError &error)
{
    bool ok = false;
    // The low byte of an extended SQLite code is its primary code: 267 & 0xff is 11, so that
    // variant counts as damage too. Text that is no number leaves ok false and counts as no
    // damage.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == SQLITE_CORRUPT_CODE || code == SQLITE_NOTADB_CODE);
}

// select() reads these by position, from value(0) for id to value(9) for docket, so a change of
// order here must be made there as well.
const QString COLUMNS = QStringLiteral(
    "id, user_name, service_address, order_id, action, minutes, reason, taken_at, docket_written, docket");

} // namespace

// Qt registers connections by name for the whole process; the object's address in the name keeps
// two living journals apart.
ActionJournal::ActionJournal(QObject *parent)
    : QObject(parent)
    , _connectionName(QStringLiteral("corvella-action-journal-%1").arg(quintptr(this)))
{
}

ActionJournal::~ActionJournal()
{
    close();
    if (g_instance == this)
        g_instance = nullptr;
}

ActionJournal *ActionJournal::instance()
{
    return g_instance;
}

void ActionJournal::setInstance(ActionJournal *journal)
{
    g_instance = journal;
}

// Closing first frees the connection name for reuse, and clearing the failure lets the next one be
// reported again. A damaged file is moved aside and opening is tried once more, now on a fresh
// file; any other failure is reported at once and leaves the file where it is.
bool ActionJournal::open(const QString &folder)
{
    close();
    _failure.clear();
    _filePath = QDir(folder).filePath(FILE_NAME);
    QString why;
    bool damaged = false;
    bool opened = openFile(&why, &damaged);
    if (!opened && damaged) {
        if (moveAsideDamagedFile()) {
            // openFile() fills in the SQL error only while this is empty, so the first attempt's
            // text would otherwise hide the cause of a second failure.
            why.clear();
            opened = openFile(&why, &damaged);
        } else {
            why = QStringLiteral("the file is damaged and cannot be moved aside (") + why
                + QStringLiteral(")");
        }
    }
    if (!opened) {
        fail(QStringLiteral("cannot be opened"), why);
        return false;
    }
    // Set only after the whole setup has passed. Until then exec() would refuse, which is why
    // openFile() runs its statements directly on its own query.
    _protected = true;
    qCInfo(lcService).noquote() << "Action journal open:" << _filePath;
    return true;
}

// Opens the database and prepares it for use; on failure it is closed again, `why` says
// what went wrong and `damaged` whether the file itself is no usable database.
bool ActionJournal::openFile(QString *why, bool *damaged)
{
    *damaged = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connectionName);
        db.setDatabaseName(_filePath);
        bool ok = db.open();
        QSqlError error = db.lastError();
        if (ok) {
            QSqlQuery q(db);
            int version = 0;
            // The exclusive lock is taken at the first write (the table or the user_version
            // below) and held until the process ends: no second writer, and WAL needs no
            // shared memory then.
            QStringList setup = { QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"),
                QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL") };
            // A new database reports 0, so version 0 skips the upgrade step below and is not
            // logged as an upgrade.
            if (ok && q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
                version = q.value(0).toInt();
            if (version == 1) {
                // Written by the client before dockets were named: its entries keep their ids,
                // so they replay in the order they were taken.
                setup << QStringLiteral("ALTER TABLE actions ADD COLUMN docket TEXT");
            }
            // Leaves an existing table as it is, whatever its columns. That is why a version 1
            // file needs the ALTER TABLE before this to get its docket column.
            setup << QStringLiteral("CREATE TABLE IF NOT EXISTS actions ("
                                    "id INTEGER PRIMARY KEY AUTOINCREMENT, user_name TEXT NOT NULL, "
                                    "service_address TEXT NOT NULL, order_id TEXT NOT NULL, "
                                    "action TEXT NOT NULL, minutes INTEGER, reason TEXT, "
                                    "taken_at INTEGER NOT NULL, docket_written INTEGER NOT NULL, "
                                    "docket TEXT)");
            setup << QStringLiteral("CREATE TABLE IF NOT EXISTS print_jobs ("
                                    "id INTEGER PRIMARY KEY AUTOINCREMENT, order_id TEXT NOT NULL, "
                                    "created_at INTEGER NOT NULL, bytes BLOB NOT NULL)");
            // This primary key is what AcceptTimeStore's INSERT OR REPLACE and INSERT OR IGNORE
            // act on; without it every write would add another row.
            setup << QStringLiteral("CREATE TABLE IF NOT EXISTS accept_times ("
                                    "user_name TEXT NOT NULL, service_address TEXT NOT NULL, "
                                    "order_id TEXT NOT NULL, accepted_at INTEGER NOT NULL, "
                                    "minutes INTEGER, approximate INTEGER NOT NULL, "
                                    "PRIMARY KEY (user_name, service_address, order_id))");
            setup << QStringLiteral("CREATE TABLE IF NOT EXISTS done_orders ("
                                    "user_name TEXT NOT NULL, service_address TEXT NOT NULL, "
                                    "order_id TEXT NOT NULL, customer TEXT NOT NULL, items TEXT NOT NULL, "
                                    "final_status TEXT NOT NULL, received_at INTEGER, answered_at INTEGER, "
                                    "ready_at INTEGER, finished_at INTEGER NOT NULL, late INTEGER NOT NULL, "
                                    "PRIMARY KEY (service_address, user_name, order_id))");
            // Last in the list, and the loop stops at the first error, so the version is not
            // raised when an earlier step has failed.
            if (version < SCHEMA_VERSION)
                setup << QStringLiteral("PRAGMA user_version=%1").arg(SCHEMA_VERSION);
            for (const QString &sql : setup) {
                if (!q.exec(sql)) {
                    ok = false;
                    // Taken from the query, because the error read above tells only how opening
                    // went.
                    error = q.lastError();
                    break;
                }
            }
            if (ok && version > 0 && version < SCHEMA_VERSION)
                qCInfo(lcService).noquote() << "Action journal upgraded to version" << SCHEMA_VERSION;
            // A sound file answers with the single row "ok"; otherwise the first row describes the
            // first problem found and becomes the reason.
            if (ok && q.exec(QStringLiteral("PRAGMA quick_check")) && q.next()
                && q.value(0).toString() != QLatin1String("ok")) {
                ok = false;
                *damaged = true;
                *why = QStringLiteral("integrity check: ") + q.value(0).toString();
            }
            // SQLite does not fail the request for WAL when it cannot grant it but keeps another
            // mode, so the mode in force is read back. This is no damage, and the file is not
            // moved aside.
            if (ok && q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next()
                && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
                ok = false;
                *why = QStringLiteral("write-ahead logging is not available here");
            }
        }
        if (ok)
            return true;
        // A reason already set comes from one of the two checks above, which also decided about
        // damage; the SQL error would say nothing about either.
        if (why->isEmpty()) {
            *damaged = isDamage(error);
            *why = error.text();
        }
        db.close();
    }
    // Stands outside the inner block because Qt wants no QSqlDatabase or QSqlQuery still using a
    // connection when it is removed; both have gone out of scope by now.
    QSqlDatabase::removeDatabase(_connectionName);
    return false;
}

bool ActionJournal::moveAsideDamagedFile()
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString aside = _filePath + QStringLiteral(".damaged-") + stamp;
    // QFile::rename() does not overwrite, so an earlier file set aside under the same name
    // survives and open() reports the failure instead.
    if (!QFile::rename(_filePath, aside))
        return false;
    // A write-ahead log left beside a damaged file belongs to it.
    for (const QString &suffix : { QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        if (QFile::exists(_filePath + suffix))
            QFile::rename(_filePath + suffix, aside + suffix);
    }
    qCWarning(lcService).noquote() << "The action journal" << _filePath << "is damaged; it was moved aside to"
                                   << aside << "and a fresh one started";
    return true;
}

void ActionJournal::close()
{
    _protected = false;
    // Nothing is registered before the first open() or after a failed openFile(), which removes
    // the connection itself.
    if (!QSqlDatabase::contains(_connectionName))
        return;
    // The false keeps Qt from opening the connection just to close it. The temporary handle is
    // gone by the end of the statement, before the removal.
    QSqlDatabase::database(_connectionName, false).close();
    QSqlDatabase::removeDatabase(_connectionName);
}

// Only the first failure since open() is logged and signalled, while _failure takes the latest
// reason. Protection is off before the signal goes out, so a handler that calls back into the
// journal is refused rather than failing again.
void ActionJournal::fail(const QString &what, const QString &why)
{
    const bool first = _failure.isEmpty();
    _failure = why;
    // The connection stays open but unused: a query of the caller may still refer to it.
    _protected = false;
    if (!first)
        return;
    qCWarning(lcService).noquote() << "The action journal" << _filePath
                                   << what + QStringLiteral(": ")
            + why << "- staff actions are kept in memory only and are lost if the client stops";
    emit protectionLost(why);
}

// Values are bound by position, the first to the first question mark. The result is false both
// when the journal was already unprotected, where nothing is run or reported, and when the
// statement fails now, which ends protection. The caller passes the query in when it needs the
// rows or the new id afterwards.
bool ActionJournal::exec(QSqlQuery &q, const QString &sql, const QVariantList &values, const QString &what)
{
    if (!_protected)
        return false;
    bool ok = q.prepare(sql);
    for (qsizetype i = 0; ok && i < values.size(); ++i)
        q.bindValue(int(i), values.at(i));
    if (ok)
        ok = q.exec();
    if (!ok)
        fail(what, q.lastError().text());
    return ok;
}

bool ActionJournal::exec(const QString &sql, const QVariantList &values, const QString &what)
{
    QSqlQuery q(QSqlDatabase::database(_connectionName, false));
    return exec(q, sql, values, what);
}

qint64 ActionJournal::record(const JournalEntry &entry)
{
    // Bound as SQL NULL when absent; an empty reason stays the empty text.
    const QVariant minutes = entry.minutes ? QVariant(*entry.minutes) : QVariant();
    // A null QString would be bound as NULL, so an empty reason is replaced by a text that is
    // empty but not null.
    const QVariant reason
        = entry.reason ? QVariant(entry.reason->isEmpty() ? QStringLiteral("") : *entry.reason) : QVariant();
    QSqlQuery q(QSqlDatabase::database(_connectionName, false));
    const bool ok = exec(q,
        QStringLiteral(
            "INSERT INTO actions (user_name, service_address, order_id, action, "
            "minutes, reason, taken_at, docket_written, docket) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { entry.userName, entry.serviceAddress, entry.orderId, entry.action, minutes, reason,
            entry.takenAt.toMSecsSinceEpoch(), entry.docketWritten ? 1 : 0,
            entry.docket.isEmpty() ? QVariant() : QVariant(entry.docket) },
        QStringLiteral("cannot record an action"));
    // Row ids start at 1, so 0 can stand for an action that was not stored. markDocketWritten()
    // and remove() ignore it, and callers may pass the result on unchecked.
    return ok ? q.lastInsertId().toLongLong() : 0;
}

void ActionJournal::markDocketWritten(qint64 id, const QString &docket)
{
    if (id > 0)
        exec(QStringLiteral("UPDATE actions SET docket_written = 1, docket = ? WHERE id = ?"),
            { docket.isEmpty() ? QVariant() : QVariant(docket), id },
            QStringLiteral("cannot record a written docket"));
}

void ActionJournal::remove(qint64 id)
{
    if (id > 0)
        exec(QStringLiteral("DELETE FROM actions WHERE id = ?"), { id },
            QStringLiteral("cannot remove an action"));
}

// Clears the actions table only; the account's accept times stay.
void ActionJournal::removeAccount(const QString &userName, const QString &serviceAddress)
{
    exec(QStringLiteral("DELETE FROM actions WHERE user_name = ? AND service_address = ?"),
        { userName, serviceAddress }, QStringLiteral("cannot drop the account's actions"));
}

// The condition is pasted into the statement, so variable parts belong in the values, behind
// question marks. An empty condition reads every account. Ids grow with each insert, so ordering
// by them gives the order in which actions were recorded.
QList<JournalEntry> ActionJournal::select(const QString &where, const QVariantList &values)
{
    QList<JournalEntry> result;
    QSqlQuery q(QSqlDatabase::database(_connectionName, false));
    q.setForwardOnly(true);
    const QString what = QStringLiteral("cannot be read");
    if (!exec(q,
            QStringLiteral("SELECT ") + COLUMNS + QStringLiteral(" FROM actions ") + where
                + QStringLiteral(" ORDER BY id"),
            values, what))
        return result;
    while (q.next()) {
        JournalEntry entry;
        entry.id = q.value(0).toLongLong();
        entry.userName = q.value(1).toString();
        entry.serviceAddress = q.value(2).toString();
        entry.orderId = q.value(3).toString();
        entry.action = q.value(4).toString();
        if (!q.isNull(5))
            entry.minutes = q.value(5).toInt();
        if (!q.isNull(6)) {
            const QString reason = q.value(6).toString();
            entry.reason = reason.isEmpty() ? QStringLiteral("") : reason;
        }
        entry.takenAt = QDateTime::fromMSecsSinceEpoch(q.value(7).toLongLong(), Qt::UTC);
        entry.docketWritten = q.value(8).toInt() != 0;
        entry.docket = q.value(9).toString();
        result << entry;
    }
    // next() returns false at the end of the rows and on an error alike. After an error the rows
    // read so far are dropped, so a caller never takes a partial list for the whole.
    if (q.lastError().isValid()) {
        fail(what, q.lastError().text());
        return {};
    }
    return result;
}

QList<JournalEntry> ActionJournal::entries()
{
    return select(QString(), {});
}

QSqlDatabase ActionJournal::database() const
{
    // The invalid handle is the sign for other stores that nothing can be kept; AcceptTimeStore
    // tests it with isValid() before each query.
    return _protected ? QSqlDatabase::database(_connectionName, false) : QSqlDatabase();
}

QList<JournalEntry> ActionJournal::restore(
    const QString &userName, const QString &serviceAddress, const QDateTime &now)
{
    QList<JournalEntry> kept;
    const QList<JournalEntry> found
        = select(QStringLiteral("WHERE user_name = ? AND service_address = ?"), { userName, serviceAddress });
    for (const JournalEntry &entry : found) {
        // An entry exactly at the limit is kept, and so is one taken after now, whose age is
        // negative. Deleting inside the loop is possible because select() has already read all
        // rows into the list.
        if (entry.takenAt.msecsTo(now) > MAX_ENTRY_AGE_MS) {
            qCWarning(lcService).noquote()
                << "Dropping the journaled" << entry.action << "of order" << entry.orderId << "taken at"
                << entry.takenAt.toString(Qt::ISODate) << "- older than 24 hours";
            remove(entry.id);
            continue;
        }
        kept << entry;
    }
    if (!kept.isEmpty())
        qCInfo(lcService).noquote() << "Restored" << kept.size() << "journaled actions of" << userName
                                    << "for" << serviceAddress;
    return kept;
}

// Returns 0 when nothing was stored, which removePrintJob() ignores, just as record() and remove()
// work together for actions.
qint64 ActionJournal::recordPrintJob(const PrintJob &job)
{
    QSqlQuery q(QSqlDatabase::database(_connectionName, false));
    const bool ok
        = exec(q, QStringLiteral("INSERT INTO print_jobs (order_id, created_at, bytes) VALUES (?, ?, ?)"),
            { job.orderId, job.createdAt.toMSecsSinceEpoch(), job.bytes },
            QStringLiteral("cannot record a print job"));
    return ok ? q.lastInsertId().toLongLong() : 0;
}

void ActionJournal::removePrintJob(qint64 id)
{
    if (id > 0)
        exec(QStringLiteral("DELETE FROM print_jobs WHERE id = ?"), { id },
            QStringLiteral("cannot remove a print job"));
}

// Jobs of all accounts, oldest first, since the table holds no account. An empty list can also
// mean that the journal is unprotected or that reading broke off.
QList<PrintJob> ActionJournal::printJobs()
{
    QList<PrintJob> jobs;
    QSqlQuery q(QSqlDatabase::database(_connectionName, false));
    q.setForwardOnly(true);
    const QString what = QStringLiteral("cannot be read");
    if (!exec(q, QStringLiteral("SELECT id, order_id, created_at, bytes FROM print_jobs ORDER BY id"), {},
            what))
        return jobs;
    while (q.next())
        jobs << PrintJob { q.value(0).toLongLong(), q.value(1).toString(),
            QDateTime::fromMSecsSinceEpoch(q.value(2).toLongLong(), Qt::UTC), q.value(3).toByteArray() };
    if (q.lastError().isValid()) {
        fail(what, q.lastError().text());
        return {};
    }
    return jobs;
}
