#pragma once
// Makes believable café orders. Each order is a pure function of the seed and its so_id,
// so a run is repeatable and a restarted simulator goes on with the same kind of orders.

#include "Order.h"

#include <optional>

class OrderGenerator
{
public:
    explicit OrderGenerator(quint64 seed = 1, double topupShare = 0.15)
        : m_seed(seed)
        , m_topupShare(topupShare)
    {
    }

    // kind: nullopt lets the seed decide between a food order and a cash top-up.
    Order make(qint64 soId, const QString &vendorId, const QDateTime &submitted,
        std::optional<bool> topup = std::nullopt) const;

    quint64 seed() const { return m_seed; }
    double topupShare() const { return m_topupShare; }

private:
    quint64 m_seed;
    double m_topupShare;
};
