/*
 * Maps both pointers as QObject, which needs OrderPresenter's full definition to convert from it.
 */
#include "OrderDetailsReadyEvent.h"
#include "presenter/OrderPresenter.h"

QVariantMap OrderDetailsReadyEvent::toVariantMap() const
{
    return { { QStringLiteral("orderPresenter"), QVariant::fromValue<QObject *>(orderPresenter) },
        { QStringLiteral("renderer"), QVariant::fromValue<QObject *>(renderer) } };
}
