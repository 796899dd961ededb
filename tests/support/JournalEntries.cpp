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

bool writeVersionOneJournal(const QString &folder, const QList<JournalEntry> &entries)
{
    const QString connection = QStringLiteral("version-one-journal");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(folder).filePath(ActionJournal::FILE_NAME));
        QSqlQuery q(db);
        ok = db.open() && q.exec("PRAGMA journal_mode=WAL")
            && q.exec("CREATE TABLE IF NOT EXISTS actions (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "user_name TEXT NOT NULL, service_address TEXT NOT NULL, order_id TEXT NOT NULL, "
                      "action TEXT NOT NULL, minutes INTEGER, reason TEXT, taken_at INTEGER NOT NULL, "
                      "docket_written INTEGER NOT NULL)")
            && q.exec("PRAGMA user_version=1");
        for (const JournalEntry &e : entries) {
            if (!ok)
                break;
            ok = q.prepare("INSERT INTO actions (user_name, service_address, order_id, action, minutes, "
                           "reason, taken_at, docket_written) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            const QVariantList values { e.userName, e.serviceAddress, e.orderId, e.action,
                e.minutes ? QVariant(*e.minutes) : QVariant(), e.reason ? QVariant(*e.reason) : QVariant(),
                e.takenAt.toMSecsSinceEpoch(), e.docketWritten ? 1 : 0 };
            for (int i = 0; ok && i < values.size(); ++i)
                q.bindValue(i, values[i]);
            ok = ok && q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

bool writeVersionTwoJournal(const QString &folder, const QList<JournalEntry> &entries)
{
    if (!writeVersionOneJournal(folder, entries))
        return false;
    const QString connection = QStringLiteral("version-two-journal");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(folder).filePath(ActionJournal::FILE_NAME));
        QSqlQuery q(db);
        ok = db.open() && q.exec("ALTER TABLE actions ADD COLUMN docket TEXT")
            && q.exec("UPDATE actions SET docket = 'receipt_' || order_id || '.xml' WHERE docket_written = 1")
            && q.exec("PRAGMA user_version=2");
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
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
