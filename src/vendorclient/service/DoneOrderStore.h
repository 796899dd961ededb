#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class ActionJournal;

// One finished order as the day's done pile keeps it: what staff look up when a customer
// asks, and what the day's counts are made of. Times are UTC; invalid where this tablet did
// not see it happen.
struct DoneOrder
{
    QString orderId;
    QString customer;
    QString items;
    // "READY", "REJECTED-VENDOR", "REJECTED-TIMEOUT" or "PAYMENT-RECEIVED".
    QString finalStatus;
    QDateTime receivedAt;
    QDateTime answeredAt;
    QDateTime readyAt;
    QDateTime finishedAt;
    // Ready after the time promised to the customer.
    bool late = false;

    bool operator==(const DoneOrder &other) const = default;
};

// The finished orders of the last days, in the journal's database (its own table, through the
// journal's connection), so that a restart keeps the day. Rows older than KEEP_DAYS are
// dropped when the store opens. Without a protected journal it keeps nothing and says so by
// its return values; the done pile then lives in memory only.
class DoneOrderStore
{
public:
    static constexpr int KEEP_DAYS = 7;

    // `journal` (not owned) may be null.
    explicit DoneOrderStore(ActionJournal *journal);

    // Drops the rows that finished more than KEEP_DAYS before `now`.
    void open(const QDateTime &now = QDateTime::currentDateTimeUtc());
    // Keeps `order` for the account at that service; an order that finishes again replaces
    // its row, keeping the times the earlier one saw.
    bool save(const QString &userName, const QString &serviceAddress, const DoneOrder &order);
    // The account's orders finished at or after `since`, the last finished first.
    QList<DoneOrder> finishedSince(
        const QString &userName, const QString &serviceAddress, const QDateTime &since) const;

private:
    bool usable() const;

    ActionJournal *_journal;
};
