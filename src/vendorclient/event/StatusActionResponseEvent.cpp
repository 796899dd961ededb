/*
 * Maps three of the answer's members; the user, vendor and business stay out.
 */
#include "StatusActionResponseEvent.h"

QVariantMap StatusActionResponseEvent::toVariantMap() const
{
    return { { QStringLiteral("status"), response.status }, { QStringLiteral("so_id"), response.so_id },
        { QStringLiteral("so_status"), response.so_status } };
}
