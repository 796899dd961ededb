#include "OrderModel.h"
#include "JsonText.h"
#include "LeadingNumber.h"
#include "ObservableProperty.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void OrderModel::setStatus(const QString &value)
{
    setObservable(this, "status", _status, value, [this] { emit statusChanged(); });
}

void OrderModel::setAge_human(const QString &value)
{
    setObservable(this, "age_human", _age_human, value, [this] { emit age_humanChanged(); });
}

namespace {

// The value's text read as a decimal integer from its start ("42.9" gives 42); a text
// without a leading number gives 0.
int leadingInteger(const QJsonValue &value)
{
    return LeadingNumber::clampedInt(JsonText::toText(value)).value_or(0);
}

// A boolean as the service's loose clients wrote it: non-booleans count by truthiness.
bool truthy(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0.0;
    case QJsonValue::String:
        return !value.toString().isEmpty();
    case QJsonValue::Array:
    case QJsonValue::Object:
        return true;
    default:
        return false;
    }
}

// Accepted forms: ISO 8601 with or without milliseconds and offset, the same with a blank
// for the "T", and RFC 2822. A text without an offset is read as UTC. Nothing reads the
// field back, so an unreadable text just leaves it invalid.
QDateTime parseSubmitted(const QJsonValue &value)
{
    const QString text = JsonText::toText(value).trimmed();
    if (text.isEmpty())
        return {};
    QString iso = text;
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!dt.isValid())
        return {};
    if (dt.timeSpec() == Qt::LocalTime)
        dt.setTimeSpec(Qt::UTC);
    return dt;
}

// Text of a member; a missing or null member, or one that is not a scalar, is absent.
QString textOf(const QJsonObject &o, QLatin1String key)
{
    return JsonText::toText(o.value(key));
}

ProductModel parseLine(const QJsonObject &o)
{
    ProductModel line;
    line.productId = textOf(o, QLatin1String("soi_id"));
    line.productName = textOf(o, QLatin1String("product"));
    line.productCostString = textOf(o, QLatin1String("item_total"));
    line.productOptionsString = textOf(o, QLatin1String("options"));
    return line;
}

DiscountModel parseDiscount(const QJsonObject &o)
{
    DiscountModel discount;
    discount.discountMessage = textOf(o, QLatin1String("discount_message"));
    discount.discountAmount = textOf(o, QLatin1String("discount_amount"));
    return discount;
}

OrderModelPtr parseOrder(const QJsonObject &o)
{
    auto order = std::make_shared<OrderModel>();
    // A missing member keeps the record's default; a null one is stored as absent text.
    auto text = [&o](QLatin1String key, QString &field) {
        if (o.contains(key))
            field = JsonText::toText(o.value(key));
    };
    text(QLatin1String("so_id"), order->so_id);
    if (o.contains(QLatin1String("status")))
        order->setStatus(JsonText::toText(o.value(QLatin1String("status"))));
    order->age = leadingInteger(o.value(QLatin1String("age")));
    text(QLatin1String("customer_name"), order->customer_name);
    text(QLatin1String("note"), order->note);
    if (o.contains(QLatin1String("age_human")))
        order->setAge_human(JsonText::toText(o.value(QLatin1String("age_human"))));
    order->subtotalString = textOf(o, QLatin1String("subtotal"));
    order->discountTotalString = textOf(o, QLatin1String("discount_total"));
    order->orderTotalString = textOf(o, QLatin1String("order_total"));
    order->totalIncGstString = textOf(o, QLatin1String("total_inc_gst"));

    const QJsonValue items = o.value(QLatin1String("items"));
    if (items.isArray()) {
        for (const QJsonValue item : items.toArray()) {
            if (item.isObject())
                order->products.append(parseLine(item.toObject()));
        }
    }
    // Every record has at least one line, so an order without items counts as one item.
    if (order->products.isEmpty()) {
        ProductModel blank;
        blank.productId = QStringLiteral("");
        blank.productName = QStringLiteral("");
        blank.productOptionsString = QStringLiteral("");
        order->products.append(blank);
    }

    const QJsonValue discounts = o.value(QLatin1String("discounts"));
    if (discounts.isArray()) {
        for (const QJsonValue d : discounts.toArray()) {
            if (d.isObject())
                order->discounts.append(parseDiscount(d.toObject()));
        }
    }

    order->is_ready = truthy(o.value(QLatin1String("is_ready")));
    order->date_submitted = parseSubmitted(o.value(QLatin1String("submitted")));
    return order;
}

} // namespace

std::optional<QList<OrderModelPtr>> OrderModel::fromJSON(const QString &json, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<QList<OrderModelPtr>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("orders payload is not JSON: %1 at offset %2")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    return fromJSON(doc, error);
}

std::optional<QList<OrderModelPtr>> OrderModel::fromJSON(const QJsonDocument &doc, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<QList<OrderModelPtr>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!doc.isObject())
        return fail(QStringLiteral("orders payload is not a JSON object"));

    QList<OrderModelPtr> result;
    const QJsonValue orders = doc.object().value(QLatin1String("order"));
    if (orders.isUndefined() || orders.isNull())
        return result;
    if (!orders.isArray())
        return fail(QStringLiteral("\"order\" of the orders payload is not an array"));
    const QJsonArray list = orders.toArray();
    result.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
            return fail(QStringLiteral("element %1 of \"order\" is not an object").arg(i));
        result.append(parseOrder(list.at(i).toObject()));
    }
    if (error)
        error->clear();
    return result;
}
