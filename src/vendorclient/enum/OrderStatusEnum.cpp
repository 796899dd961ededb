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
