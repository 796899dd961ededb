/*
 * Gives the selected order's id as a map with one entry.
 */
#include "OrderSelectedEvent.h"

QVariantMap OrderSelectedEvent::toVariantMap() const
{
    return { { QStringLiteral("orderId"), orderId } };
}
