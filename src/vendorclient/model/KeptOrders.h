#pragma once

#include "OrderModel.h"

#include <QString>

// The records a queue already holds, found by order id. An orders answer is read against
// them: a known order whose lines and status came back as they are kept is handed on as its
// kept record, so a steady poll builds, compares and frees nothing for it.
class KeptOrders
{
public:
    // Null for an id the queue does not hold.
    virtual OrderModelPtr keptOrder(const QString &soId) const = 0;

protected:
    ~KeptOrders() = default;
};
