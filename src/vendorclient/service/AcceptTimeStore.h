#pragma once

#include "model/AcceptTime.h"

#include <QString>
#include <optional>

class ActionJournal;
class QSqlQuery;

// The accept times of one account at one service, in the journal's database (its table
// accept_times, through the journal's own connection), so that a restart keeps every
// order's promised time. Without a usable journal it keeps nothing and finds nothing: the
// promised times then live in the orders' presenters only.
class AcceptTimeStore
{
public:
    // Older rows are dropped at start: an order that old is long collected.
    static constexpr qint64 MAX_AGE_MS = qint64(7) * 24 * 60 * 60 * 1000;

    AcceptTimeStore(ActionJournal *journal, const QString &userName, const QString &serviceAddress);

    std::optional<AcceptTime> find(const QString &orderId) const;
    // Replaces what was kept for the order (staff accepted it again after a refusal).
    void keep(const QString &orderId, const AcceptTime &time);
    // Keeps `time` unless the order has one already: a replayed accept, or an order seen
    // accepted again after a restart, keeps the moment first kept.
    void keepIfMissing(const QString &orderId, const AcceptTime &time);
    // The accept was refused or given up: it promised nothing.
    void forget(const QString &orderId);

    // Drops every account's rows older than MAX_AGE_MS at `now`; how many went.
    static int dropExpired(ActionJournal *journal, const QDateTime &now);

    // The store of the account signed in, for orders first seen accepted; nullptr when none.
    static AcceptTimeStore *current();
    static void setCurrent(AcceptTimeStore *store);

private:
    void write(const QString &verb, const QString &orderId, const AcceptTime &time);
    static bool run(QSqlQuery &q, const QString &what);

    ActionJournal *_journal;
    QString _userName;
    QString _serviceAddress;
};
