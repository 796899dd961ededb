/*
 * Nests the alert's own map beside the order's id.
 */
#include "TimerAlertEvent.h"

QVariantMap TimerAlertEvent::toVariantMap() const
{
    return { { QStringLiteral("alert"), alert.toVariantMap() },
        { QStringLiteral("hackOrderId"), hackOrderId } };
}
