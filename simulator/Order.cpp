/*
 * Works out an order's amounts and converts it to and from JSON. Amounts stay whole cents
 * throughout and become decimal text only in toWire, the one-way form for API answers. toState and
 * fromState are a pair that keeps the cents as integers, so an order can be stored and read back
 * without rounding; a member added to one must be added to the other under the same name.
 */
#include "Order.h"

#include <QJsonArray>

QString moneyText(qint64 cents)
{
    // The sign is taken off first because -5 / 100 is 0 and would lose it: -5 cents gives "-0.05".
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 a = qAbs(cents);
    // The cents are padded to two digits, so 1205 reads "12.05" and not "12.5".
    return sign + QString::number(a / 100) + '.' + QString::number(a % 100).rightJustified(2, '0');
}

qint64 Order::subtotalCents() const
{
    // Item totals are summed as they are, without multiplying by the quantity. No items gives 0.
    qint64 sum = 0;
    for (const auto &i : items)
        sum += i.totalCents;
    return sum;
}

qint64 Order::discountCents() const
{
    qint64 sum = 0;
    for (const auto &d : discounts)
        sum += d.cents;
    return sum;
}

static QString humanAge(qint64 secs)
{
    // 3725 seconds gives "01:02:05". Hours do not roll over into days: 90000 seconds gives
    // "25:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QChar('0'))
        .arg((secs / 60) % 60, 2, 10, QChar('0'))
        .arg(secs % 60, 2, 10, QChar('0'));
}

// Amounts and the order id go out as text, the age as a number. "gst" is an eleventh of the total,
// rounded to the nearest cent by adding 5 before dividing: 1234 cents gives 1239 / 11 = 112, sent
// as "1.12". A top-up sends 0.00.
QJsonObject Order::toWire(const QDateTime &now) const
{
    QJsonArray itemArray;
    for (const auto &i : items)
        itemArray.append(
            QJsonObject { { "soi_id", i.soiId }, { "product", i.product }, { "options", i.options },
                { "quantity", i.quantity }, { "item_total", moneyText(i.totalCents) } });
    QJsonArray discountArray;
    for (const auto &d : discounts)
        discountArray.append(
            QJsonObject { { "discount_message", d.message }, { "discount_amount", moneyText(d.cents) } });
    // Computed once so that "age" and "age_human" agree.
    const qint64 age = ageSeconds(now);
    // Prices include GST, as menu prices in the outlet's market do, so the order total and
    // the total including GST agree; "gst" carries the included share for completeness.
    return QJsonObject {
        { "so_id", QString::number(soId) },
        { "customer_name", customerName },
        { "status", status },
        { "age", qint64(age) },
        { "age_human", humanAge(age) },
        { "note", note },
        { "items", itemArray },
        { "discounts", discountArray },
        { "subtotal", moneyText(subtotalCents()) },
        { "discount_total", moneyText(discountCents()) },
        { "order_total", moneyText(totalCents()) },
        { "total_inc_gst", moneyText(totalCents()) },
        { "gst", moneyText(topup ? 0 : (totalCents() + 5) / 11) },
        { "is_ready", isReady },
        { "submitted", submitted.toUTC().toString(Qt::ISODate) },
        { "eta", eta },
    };
}

// Also keeps what toWire leaves out, such as the vendor, the top-up flag and the reject reason.
// The time is written in UTC to the whole second, so fractions are dropped.
QJsonObject Order::toState() const
{
    QJsonArray itemArray;
    for (const auto &i : items)
        itemArray.append(QJsonObject { { "soi_id", i.soiId }, { "product", i.product },
            { "options", i.options }, { "quantity", i.quantity }, { "cents", i.totalCents } });
    QJsonArray discountArray;
    for (const auto &d : discounts)
        discountArray.append(QJsonObject { { "message", d.message }, { "cents", d.cents } });
    return QJsonObject { { "so_id", soId }, { "vendor_id", vendorId }, { "customer_name", customerName },
        { "status", status }, { "note", note }, { "items", itemArray }, { "discounts", discountArray },
        { "submitted", submitted.toUTC().toString(Qt::ISODate) }, { "is_ready", isReady }, { "topup", topup },
        { "eta", eta }, { "reject_reason", rejectReason } };
}

// Reports no errors: missing members fall back to empty text, 0 or false, except for quantity,
// which becomes 1, and eta, which becomes -1.
Order Order::fromState(const QJsonObject &o)
{
    Order r;
    r.soId = o.value("so_id").toInteger();
    r.vendorId = o.value("vendor_id").toString();
    r.customerName = o.value("customer_name").toString();
    r.status = o.value("status").toString();
    r.note = o.value("note").toString();
    for (const auto &v : o.value("items").toArray()) {
        const QJsonObject i = v.toObject();
        // The values are matched by position, so their order must follow that of the item's
        // members.
        r.items.append({ i.value("soi_id").toString(), i.value("product").toString(),
            i.value("options").toString(), i.value("quantity").toInt(1), i.value("cents").toInteger() });
    }
    for (const auto &v : o.value("discounts").toArray()) {
        const QJsonObject d = v.toObject();
        r.discounts.append({ d.value("message").toString(), d.value("cents").toInteger() });
    }
    // Unreadable text leaves an invalid date-time rather than stopping the load.
    r.submitted = QDateTime::fromString(o.value("submitted").toString(), Qt::ISODate).toUTC();
    r.isReady = o.value("is_ready").toBool();
    r.topup = o.value("topup").toBool();
    r.eta = o.value("eta").toInt(-1);
    r.rejectReason = o.value("reject_reason").toString();
    return r;
}
