#include "ProductSummaryModel.h"

#include "JsonText.h"
#include "Logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Length of the run of ASCII digits that starts at `i`.
qsizetype digitRun(const QString &text, qsizetype i)
{
    qsizetype n = 0;
    while (i + n < text.size() && text.at(i + n) >= u'0' && text.at(i + n) <= u'9')
        ++n;
    return n;
}

qsizetype skipSpace(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// A number member of a row: a JSON number as it is, a string by its leading part; any
// other JSON value is no number.
double realMember(const QJsonValue &value, double (*fromText)(const QString &))
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return fromText(value.toString());
    return std::nan("");
}

double truncatedNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return std::trunc(value.toDouble());
    return realMember(value, &ProductSummaryModel::leadingInteger);
}

ProductSummaryModel rowFromObject(const QJsonObject &row, double &countTotal, double &salesTotal)
{
    ProductSummaryModel model;
    for (auto it = row.begin(); it != row.end(); ++it) {
        const QString &key = it.key();
        if (key == QLatin1String("product_code")) {
            model.productDescription = JsonText::toText(it.value());
        } else if (key == QLatin1String("product_count")) {
            model.productCount = realMember(it.value(), &ProductSummaryModel::leadingReal);
            countTotal += model.productCount;
        } else if (key == QLatin1String("product_total")) {
            model.totalSales = realMember(it.value(), &ProductSummaryModel::leadingReal);
            salesTotal += model.totalSales;
        } else if (key == QLatin1String("row_order")) {
            model.rowOrder = truncatedNumber(it.value());
        }
    }
    if (model.productDescription.contains(QLatin1String("topup")))
        model.rowOrder = ProductSummaryModel::TOPUP_ROW_ORDER;
    return model;
}

} // namespace

double ProductSummaryModel::leadingReal(const QString &text)
{
    const qsizetype start = skipSpace(text);
    qsizetype i = start;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    const qsizetype whole = digitRun(text, i);
    i += whole;
    qsizetype fraction = 0;
    if (i < text.size() && text.at(i) == u'.') {
        fraction = digitRun(text, i + 1);
        if (whole > 0 || fraction > 0)
            i += 1 + fraction;
    }
    if (whole == 0 && fraction == 0)
        return std::nan("");
    // An exponent counts only when digits follow it; "2e" reads as 2.
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const qsizetype exponent = digitRun(text, j);
        if (exponent > 0)
            i = j + exponent;
    }
    // Out of range, toDouble still gives the signed infinity or zero that the text names.
    return text.mid(start, i - start).toDouble();
}

double ProductSummaryModel::leadingInteger(const QString &text)
{
    const qsizetype start = skipSpace(text);
    qsizetype i = start;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    const qsizetype digits = digitRun(text, i);
    if (digits == 0)
        return std::nan("");
    // Read as a real so that long digit runs do not overflow an integer type.
    return text.mid(start, i + digits - start).toDouble();
}

std::optional<QList<ProductSummaryModel>> ProductSummaryModel::fromJSON(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;

    QList<ProductSummaryModel> result;
    double countTotal = 0;
    double salesTotal = 0;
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
            const QJsonObject byName = it.value().toObject();
            for (auto row = byName.begin(); row != byName.end(); ++row)
                rows.append(row.value());
        }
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
