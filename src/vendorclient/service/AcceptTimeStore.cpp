/*
 * Reads and writes one row per order in the accept_times table, through the connection that the
 * action journal lends out. Each call asks the journal for its database anew, so once the journal
 * has lost its protection, reads find nothing and writes do nothing. Reads and writes are bound to
 * the account and service address given at construction, while dropExpired() works across all
 * accounts. SQL failures end in run(), which logs them and leaves the journal's own state alone.
 */
#include "AcceptTimeStore.h"

#include "Logging.h"
#include "service/ActionJournal.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// Not owned: setCurrent() only swaps the pointer, so whoever deletes the store must first set
// another or nullptr.
AcceptTimeStore *g_current = nullptr;
}

// The journal may be null, but is not owned and must otherwise outlive the store.
AcceptTimeStore::AcceptTimeStore(
    ActionJournal *journal, const QString &userName, const QString &serviceAddress)
    : _journal(journal)
    , _userName(userName)
    , _serviceAddress(serviceAddress)
{
}

AcceptTimeStore *AcceptTimeStore::current()
{
    return g_current;
}

void AcceptTimeStore::setCurrent(AcceptTimeStore *store)
{
    g_current = store;
}

// A failure costs a promised time after a restart, never an action: said in the log, and
// the order shows its time from memory meanwhile.
bool AcceptTimeStore::run(QSqlQuery &q, const QString &what)
{
    if (q.exec())
        return true;
    qCWarning(lcService).noquote() << "The accept times" << what << "-" << q.lastError().text();
    return false;
}

std::optional<AcceptTime> AcceptTimeStore::find(const QString &orderId) const
{
    const QSqlDatabase db = _journal ? _journal->database() : QSqlDatabase();
    if (!db.isValid())
        return std::nullopt;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT accepted_at, minutes, approximate FROM accept_times "
                             "WHERE user_name = ? AND service_address = ? AND order_id = ?"));
    q.addBindValue(_userName);
    q.addBindValue(_serviceAddress);
    q.addBindValue(orderId);
    // A failed query and an order without a row give the same answer.
    if (!run(q, QStringLiteral("cannot be read")) || !q.next())
        return std::nullopt;
    AcceptTime time;
    time.acceptedAt = QDateTime::fromMSecsSinceEpoch(q.value(0).toLongLong(), Qt::UTC);
    // NULL means no minutes were kept; toInt() alone would turn that into 0.
    if (!q.isNull(1))
        time.minutes = q.value(1).toInt();
    time.approximate = q.value(2).toInt() != 0;
    return time;
}

void AcceptTimeStore::keep(const QString &orderId, const AcceptTime &time)
{
    // The table's primary key is account, service and order, so a second row for the same order
    // replaces the first; with OR IGNORE the first one stays.
    write(QStringLiteral("INSERT OR REPLACE"), orderId, time);
}

void AcceptTimeStore::keepIfMissing(const QString &orderId, const AcceptTime &time)
{
    write(QStringLiteral("INSERT OR IGNORE"), orderId, time);
}

void AcceptTimeStore::forget(const QString &orderId)
{
    const QSqlDatabase db = _journal ? _journal->database() : QSqlDatabase();
    if (!db.isValid())
        return;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "DELETE FROM accept_times WHERE user_name = ? AND service_address = ? AND order_id = ?"));
    q.addBindValue(_userName);
    q.addBindValue(_serviceAddress);
    q.addBindValue(orderId);
    run(q, QStringLiteral("cannot be written"));
}

void AcceptTimeStore::write(const QString &verb, const QString &orderId, const AcceptTime &time)
{
    const QSqlDatabase db = _journal ? _journal->database() : QSqlDatabase();
    // An invalid moment is not written, and whatever was kept for the order before stays.
    if (!db.isValid() || !time.acceptedAt.isValid())
        return;
    QSqlQuery q(db);
    q.prepare(verb
        + QStringLiteral(" INTO accept_times (user_name, service_address, order_id, accepted_at, minutes, "
                         "approximate) VALUES (?, ?, ?, ?, ?, ?)"));
    q.addBindValue(_userName);
    q.addBindValue(_serviceAddress);
    q.addBindValue(orderId);
    q.addBindValue(time.acceptedAt.toMSecsSinceEpoch());
    q.addBindValue(time.minutes ? QVariant(*time.minutes) : QVariant());
    q.addBindValue(time.approximate ? 1 : 0);
    run(q, QStringLiteral("cannot be written"));
}

int AcceptTimeStore::dropExpired(ActionJournal *journal, const QDateTime &now)
{
    const QSqlDatabase db = journal ? journal->database() : QSqlDatabase();
    if (!db.isValid())
        return 0;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM accept_times WHERE accepted_at < ?"));
    // The limit is 604,800,000 ms. With now at 1,000,000,000 the cutoff is 395,200,000: a row from
    // exactly then stays, one a millisecond older goes.
    q.addBindValue(now.toMSecsSinceEpoch() - MAX_AGE_MS);
    if (!run(q, QStringLiteral("cannot be pruned")))
        return 0;
    const int dropped = q.numRowsAffected();
    if (dropped > 0)
        qCInfo(lcService).noquote() << "Dropped" << dropped << "accept times older than 7 days";
    return dropped;
}
