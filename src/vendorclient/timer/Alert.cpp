/*
 * Flattens an alert into a map keyed by its field names.
 */
#include "Alert.h"

QVariantMap Alert::toVariantMap() const
{
    return { { QStringLiteral("elapsedTimeEnd"), elapsedTimeEnd },
        { QStringLiteral("alertName"), alertName } };
}
