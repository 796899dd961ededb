/*
 * Joins an order line's name and options into one text and exports it with the line's fields as a
 * map.
 */
#include "ProductModel.h"

QString ProductModel::productDescription() const
{
    if (productOptionsString.isEmpty())
        return productName.isNull() ? QString() : productName;
    // Both parts are tested so that " - " appears only between two non-empty texts.
    if (productName.isEmpty())
        return productOptionsString;
    return productName + QStringLiteral(" - ") + productOptionsString;
}

QVariantMap ProductModel::toVariantMap() const
{
    return { { QStringLiteral("productId"), productId }, { QStringLiteral("productName"), productName },
        { QStringLiteral("productOptionsString"), productOptionsString },
        { QStringLiteral("productCostString"), productCostString },
        { QStringLiteral("productDescription"), productDescription() } };
}
