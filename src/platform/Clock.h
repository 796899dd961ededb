#pragma once

#include <QtGlobal>

// The monotonic clock of the application: milliseconds since start, 64 bits wide so that
// a tablet left running for months never wraps.
namespace Clock {
qint64 now();
}
