/*
 * Exposes the selected order as a QObject pointer under one key.
 */
#include "NewOrderSelectedEvent.h"
#include "presenter/OrderPresenter.h"

QVariantMap NewOrderSelectedEvent::toVariantMap() const
{
    return { { QStringLiteral("orderPresenter"), QVariant::fromValue<QObject *>(orderPresenter) } };
}
