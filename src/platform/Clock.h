#pragma once

#include <QDateTime>
#include <QtGlobal>

// The monotonic clock of the application: milliseconds since start, 64 bits wide so that
// a tablet left running for months never wraps.
namespace Clock {
qint64 now();
// The time of day in UTC, for what staff read as a time ("Ready by 12:41") and what must
// outlive a restart; never for measuring how long something took.
QDateTime wallNow();
}
