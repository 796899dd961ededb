/*
 * Maps the JSON payload to a variant, or nothing when undefined.
 */
#include "OnNewServerDataReadyEvent.h"

QVariantMap OnNewServerDataReadyEvent::toVariantMap() const
{
    if (data.isUndefined())
        return {};
    return { { QStringLiteral("data"), data.toVariant() } };
}
