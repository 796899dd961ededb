/*
 * Maps the action request's four fields; the type is not among them.
 */
#include "StatusActionRequestEvent.h"

QVariantMap StatusActionRequestEvent::toVariantMap() const
{
    return { { QStringLiteral("action"), action }, { QStringLiteral("orderId"), orderId },
        { QStringLiteral("value"), value }, { QStringLiteral("message"), message } };
}
