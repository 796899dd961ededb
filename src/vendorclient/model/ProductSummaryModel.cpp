/*
 * Reads a product report into rows and appends a total row summed from them. fromJSON walks the
 * root's members and hands each row object to rowFromObject, which fills one record and adds its
 * figures to the two running totals. Rows keep the order in which they are met; rowOrder is stored
 * here, not sorted by.
 */
#include "ProductSummaryModel.h"

#include "JsonText.h"
#include "LeadingNumber.h"
#include "Logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A number member of a row: a JSON number as it is, a string by its leading part; any
// other JSON value is no number.
double realMember(const QJsonValue &value, double (*fromText)(QStringView))
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return fromText(value.toString());
    // NaN marks a value that is no number, as LeadingNumber does for a text without a digit.
    return std::nan("");
}

double truncatedNumber(const QJsonValue &value)
{
    // Truncating makes both forms agree: the number 2.9 and the string "2.9" each give 2.
    if (value.isDouble())
        return std::trunc(value.toDouble());
    return realMember(value, &LeadingNumber::integer);
}

ProductSummaryModel rowFromObject(const QJsonObject &row, double &countTotal, double &salesTotal)
{
    ProductSummaryModel model;
    for (auto it = row.begin(); it != row.end(); ++it) {
        const QString &key = it.key();
        if (key == QLatin1String("product_code")) {
            model.productDescription = JsonText::toText(it.value());
        } else if (key == QLatin1String("product_count")) {
            model.productCount = realMember(it.value(), &LeadingNumber::real);
            // A NaN count makes the whole total NaN, while a row without this member adds nothing.
            countTotal += model.productCount;
        } else if (key == QLatin1String("product_total")) {
            model.totalSales = realMember(it.value(), &LeadingNumber::real);
            salesTotal += model.totalSales;
        } else if (key == QLatin1String("row_order")) {
            model.rowOrder = truncatedNumber(it.value());
        }
    }
    // Tested after the loop so that it overrides the row's own row_order; the match is
    // case-sensitive and may fall anywhere in the description.
    if (model.productDescription.contains(QLatin1String("topup")))
        model.rowOrder = ProductSummaryModel::TOPUP_ROW_ORDER;
    return model;
}

} // namespace

std::optional<QList<ProductSummaryModel>> ProductSummaryModel::fromJSON(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Only text that fails to parse gives nullopt; valid JSON without rows still yields the total
    // row, with both sums 0.
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;

    QList<ProductSummaryModel> result;
    double countTotal = 0;
    double salesTotal = 0;
    // For a root that is an array, object() is empty and the loop does nothing.
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        qCDebug(lcService).noquote() << QStringLiteral("\tkeyname is: ") + it.key();
        if (it.key() != QLatin1String("row"))
            continue;
        // "row" comes either as an array of rows or as an object whose members are rows.
        QJsonArray rows;
        if (it.value().isArray()) {
            rows = it.value().toArray();
        } else if (it.value().isObject()) {
            // QJsonObject iterates in key order, so rows named "2" and "10" come out with "10"
            // first.
            const QJsonObject byName = it.value().toObject();
            for (auto row = byName.begin(); row != byName.end(); ++row)
                rows.append(row.value());
        }
        // Entries that are not objects are skipped and leave the totals alone.
        for (const QJsonValue row : rows) {
            if (row.isObject())
                result.append(rowFromObject(row.toObject(), countTotal, salesTotal));
        }
    }

    ProductSummaryModel total;
    total.productDescription = TOTAL_ROW_DESCRIPTION;
    total.productCount = countTotal;
    total.totalSales = salesTotal;
    total.rowOrder = TOTAL_ROW_ORDER;
    result.append(total);
    return result;
}
