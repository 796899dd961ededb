/*
 * Maps both status strings and the presenter, which goes in as a plain QObject pointer.
 */
#include "StatusChangedEvent.h"
#include "presenter/OrderPresenter.h"

QVariantMap StatusChangedEvent::toVariantMap() const
{
    return { { QStringLiteral("oldStatus"), oldStatus }, { QStringLiteral("newStatus"), newStatus },
        { QStringLiteral("presenter"), QVariant::fromValue<QObject *>(presenter) } };
}
