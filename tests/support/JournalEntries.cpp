#include "JournalEntries.h"

#include <QDateTime>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

JournalEntry journalEntry(
    const QString &orderId, const QString &action, const QString &user, const QString &host)
{
    JournalEntry e;
    e.userName = user;
    e.serviceAddress = host;
    e.orderId = orderId;
    e.action = action;
    e.takenAt = QDateTime::currentDateTimeUtc();
    return e;
}

namespace {

// The journal file as the client of `version` wrote it: 1 before dockets were named, 2 with
// their names and nothing else beside the actions.
bool writeOldJournal(const QString &folder, const QList<JournalEntry> &entries, int version)
{
    const QString connection = QStringLiteral("old-journal");
    const bool docket = version >= 2;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(folder).filePath(ActionJournal::FILE_NAME));
        QSqlQuery q(db);
        ok = db.open() && q.exec("PRAGMA journal_mode=WAL")
            && q.exec(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS actions (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                "user_name TEXT NOT NULL, service_address TEXT NOT NULL, order_id TEXT NOT NULL, "
                "action TEXT NOT NULL, minutes INTEGER, reason TEXT, taken_at INTEGER NOT NULL, "
                "docket_written INTEGER NOT NULL%1)")
                          .arg(docket ? QStringLiteral(", docket TEXT") : QString()))
            && q.exec(QStringLiteral("PRAGMA user_version=%1").arg(version));
        for (const JournalEntry &e : entries) {
            if (!ok)
                break;
            ok = q.prepare(QStringLiteral(
                "INSERT INTO actions (user_name, service_address, order_id, action, "
                "minutes, reason, taken_at, docket_written%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?%2)")
                               .arg(docket ? QStringLiteral(", docket") : QString(),
                                   docket ? QStringLiteral(", ?") : QString()));
            QVariantList values { e.userName, e.serviceAddress, e.orderId, e.action,
                e.minutes ? QVariant(*e.minutes) : QVariant(), e.reason ? QVariant(*e.reason) : QVariant(),
                e.takenAt.toMSecsSinceEpoch(), e.docketWritten ? 1 : 0 };
            if (docket)
                values << (e.docket.isEmpty() ? QVariant() : QVariant(e.docket));
            for (int i = 0; ok && i < values.size(); ++i)
                q.bindValue(i, values[i]);
            ok = ok && q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

bool writeVersionOneJournal(const QString &folder, const QList<JournalEntry> &entries)
{
    return writeOldJournal(folder, entries, 1);
}

bool writeVersionTwoJournal(const QString &folder, const QList<JournalEntry> &entries)
{
    return writeOldJournal(folder, entries, 2);
}

int journalFileVersion(const QString &folder)
{
    const QString connection = QStringLiteral("journal-version");
    int version = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(folder).filePath(ActionJournal::FILE_NAME));
        QSqlQuery q(db);
        if (db.open() && q.exec("PRAGMA user_version") && q.next())
            version = q.value(0).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return version;
}
