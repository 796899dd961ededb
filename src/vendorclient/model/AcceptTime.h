#pragma once

#include <QDateTime>
#include <optional>

// When an order was accepted and the preparation time that went with it: what the order's
// promised time is counted from, kept across a restart.
struct AcceptTime
{
    QDateTime acceptedAt; // UTC
    // Absent for an accept without a time (as soon as possible, or 0 minutes).
    std::optional<int> minutes;
    // Not staff's own accept on this client: counted from when this client first saw the
    // order accepted, with the minutes the service reported.
    bool approximate = false;

    bool promisesTime() const { return minutes && *minutes > 0; }
    bool operator==(const AcceptTime &other) const = default;
};
