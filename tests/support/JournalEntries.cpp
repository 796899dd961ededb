/*
 * Builds a journal entry from its arguments, stamped with the current UTC time; other fields keep
 * their defaults.
 */
#include "JournalEntries.h"

#include <QDateTime>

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
