/*
 * Keeps finished orders as rows in the journal's database, one per service, account and order id,
 * and reads them back for one account. The public calls ask usable() first, so without a protected
 * journal open() does nothing, save() returns false and finishedSince() returns an empty list.
 * Times are stored as milliseconds since the epoch, and the upsert in save() relies on NULL for an
 * unknown time to merge an order's earlier row with its new one.
 */
#include "DoneOrderStore.h"

#include "ActionJournal.h"
#include "Logging.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// An invalid time becomes a typed NULL, which lets COALESCE in save() fall through to the other
// row's time.
QVariant millis(const QDateTime &time)
{
    return time.isValid() ? QVariant(time.toMSecsSinceEpoch()) : QVariant(QMetaType(QMetaType::LongLong));
}

QDateTime fromMillis(const QVariant &value)
{
    return value.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

} // namespace

DoneOrderStore::DoneOrderStore(ActionJournal *journal)
    : _journal(journal)
{
}

bool DoneOrderStore::usable() const
{
    return _journal && _journal->isProtected();
}

void DoneOrderStore::open(const QDateTime &now)
{
    if (!usable())
        return;
    QSqlQuery q(_journal->database());
    q.prepare(QStringLiteral("DELETE FROM done_orders WHERE finished_at < ?"));
    // With KEEP_DAYS at 7 and `now` at 10 March 12:00, a row finished on 3 March at 11:59 goes and
    // one finished at 12:00 sharp stays.
    q.addBindValue(now.addDays(-KEEP_DAYS).toMSecsSinceEpoch());
    if (!q.exec())
        qCWarning(lcService).noquote() << "Finished orders could not be pruned:" << q.lastError().text();
    else if (q.numRowsAffected() > 0)
        qCInfo(lcService).noquote() << "Finished orders older than" << KEEP_DAYS
                                    << "days dropped:" << q.numRowsAffected();
}

bool DoneOrderStore::save(const QString &userName, const QString &serviceAddress, const DoneOrder &order)
{
    if (!usable())
        return false;
    QSqlQuery q(_journal->database());
    // For received and answered the stored time wins, for ready the new one, if there is one: a
    // row with received 1000 and ready 5000, saved again with received 2000 and no ready time,
    // keeps 1000 and 5000.
    q.prepare(QStringLiteral(
        "INSERT INTO done_orders (user_name, service_address, order_id, customer, items, final_status, "
        "received_at, answered_at, ready_at, finished_at, late) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (service_address, user_name, order_id) DO UPDATE SET customer = excluded.customer, "
        "items = excluded.items, final_status = excluded.final_status, "
        "received_at = COALESCE(done_orders.received_at, excluded.received_at), "
        "answered_at = COALESCE(done_orders.answered_at, excluded.answered_at), "
        "ready_at = COALESCE(excluded.ready_at, done_orders.ready_at), "
        "finished_at = excluded.finished_at, late = excluded.late"));
    // The placeholders are positional, so this order must match the column list above.
    for (const QVariant &v : { QVariant(userName), QVariant(serviceAddress), QVariant(order.orderId),
             QVariant(order.customer), QVariant(order.items), QVariant(order.finalStatus),
             millis(order.receivedAt), millis(order.answeredAt), millis(order.readyAt),
             millis(order.finishedAt), QVariant(int(order.late)) })
        q.addBindValue(v);
    if (q.exec())
        return true;
    qCWarning(lcService).noquote() << "Finished order" << order.orderId
                                   << "could not be kept:" << q.lastError().text();
    return false;
}

QList<DoneOrder> DoneOrderStore::finishedSince(
    const QString &userName, const QString &serviceAddress, const QDateTime &since) const
{
    QList<DoneOrder> orders;
    if (!usable())
        return orders;
    QSqlQuery q(_journal->database());
    q.prepare(
        QStringLiteral("SELECT order_id, customer, items, final_status, received_at, answered_at, "
                       "ready_at, finished_at, late FROM done_orders WHERE user_name = ? AND "
                       "service_address = ? AND finished_at >= ? ORDER BY finished_at DESC, order_id DESC"));
    q.addBindValue(userName);
    q.addBindValue(serviceAddress);
    q.addBindValue(since.toMSecsSinceEpoch());
    // To the caller a failed read looks the same as no finished orders; only the log tells them
    // apart.
    if (!q.exec()) {
        qCWarning(lcService).noquote() << "Finished orders could not be read:" << q.lastError().text();
        return orders;
    }
    while (q.next()) {
        // The indexes follow the SELECT list and the braces fill DoneOrder in its order of
        // declaration, so the three must change together.
        orders.append(DoneOrder { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), fromMillis(q.value(4)), fromMillis(q.value(5)), fromMillis(q.value(6)),
            fromMillis(q.value(7)), q.value(8).toBool() });
    }
    return orders;
}
