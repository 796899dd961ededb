#pragma once

#include <QMetaType>
#include <QString>

// One discount applied to an order. A null QString is an absent member.
class DiscountModel
{
public:
    QString discountMessage;
    // The amount verbatim, without currency sign.
    QString discountAmount;

    bool operator==(const DiscountModel &other) const = default;
};

Q_DECLARE_METATYPE(DiscountModel)
