/*
 * Classifies the service's order status strings, by substring for the pending and top-up tests and
 * by exact match elsewhere. kindOf tries its tests in order and the first match wins.
 */
#include "OrderStatusEnum.h"

bool OrderStatusEnum::isPending(const QString &status)
{
    return status.contains(QLatin1String("PENDING"));
}

bool OrderStatusEnum::containsTopup(const QString &status)
{
    return status.contains(QLatin1String("TOPUP"));
}

bool OrderStatusEnum::isKnown(const QString &status)
{
    return status == ORDER_PENDING || status == ORDER_TOPUP_PENDING || status == ORDER_ACCEPTED
        || status == ORDER_READY || status == ORDER_REJECTED_VENDOR || status == ORDER_REJECTED_TIMEOUT
        || status == ORDER_PAYMENT_RECEIVED;
}

OrderStatusEnum::Kind OrderStatusEnum::kindOf(const QString &status)
{
    // Must come before isPending, because "TOPUP-PENDING" also contains "PENDING" and would
    // otherwise come out as plain Pending.
    if (status == ORDER_TOPUP_PENDING)
        return Kind::TopupPending;
    if (isPending(status))
        return Kind::Pending;
    if (status == ORDER_ACCEPTED)
        return Kind::Accepted;
    if (status == ORDER_READY)
        return Kind::Ready;
    if (status == ORDER_REJECTED_VENDOR)
        return Kind::RejectedVendor;
    if (status == ORDER_REJECTED_TIMEOUT)
        return Kind::RejectedTimeout;
    if (status == ORDER_PAYMENT_RECEIVED)
        return Kind::PaymentReceived;
    // Also reached by an empty status.
    return Kind::Other;
}
