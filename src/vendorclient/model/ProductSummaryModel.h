#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <cmath>
#include <optional>

// One row of a sales report: a product with its quantity and sales amount, or the grand
// total row that closes every report. Unset numbers are NaN.
class ProductSummaryModel
{
    Q_GADGET
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(QString productDescription MEMBER productDescription)
    Q_PROPERTY(double productCount MEMBER productCount)
    Q_PROPERTY(double totalSales MEMBER totalSales)
    Q_PROPERTY(double rowOrder MEMBER rowOrder)

public:
    static inline const QString TOTAL_ROW_DESCRIPTION = QStringLiteral("Total (inc GST)");
    static constexpr double TOPUP_ROW_ORDER = 2;
    static constexpr double TOTAL_ROW_ORDER = 3;

    // The rows of a report answer, in input order, followed by the total row. No list when
    // the text is not JSON at all.
    static std::optional<QList<ProductSummaryModel>> fromJSON(const QString &json);

    QString productId;
    QString productDescription;
    double productCount = std::nan("");
    double totalSales = std::nan("");
    double rowOrder = std::nan("");
};

Q_DECLARE_METATYPE(ProductSummaryModel)
