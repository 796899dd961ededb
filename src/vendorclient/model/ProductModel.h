#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// One order line as the service lists it. A null QString is an absent member; every reader
// treats it like "".
class ProductModel
{
public:
    QString productId;
    QString productName;
    // Comma-separated, as the service sends it; the docket writer splits it again.
    QString productOptionsString;
    // Line total, verbatim, without currency sign.
    QString productCostString;

    // "name - options", the options alone when there is no name, the name alone when there
    // are no options.
    QString productDescription() const;

    // What QML reads of a line.
    QVariantMap toVariantMap() const;

    bool operator==(const ProductModel &other) const = default;
};

Q_DECLARE_METATYPE(ProductModel)
