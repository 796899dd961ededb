/*
 * Adds up orders in whole cents, by product name for food and in a single sum for top-ups, then
 * turns the sums into rows with counts and amounts as texts. The caller picks the orders; vendor
 * and period are only copied into the answer.
 */
#include "ReportBuilder.h"

#include <QJsonArray>
#include <QMap>

namespace ReportBuilder {

QJsonObject build(const QList<Order> &orders, const QString &vendorId, const QString &period)
{
    struct Sum
    {
        qint64 count = 0;
        qint64 cents = 0;
    };
    QMap<QString, Sum> products; // sorted by name, so the rows come out in a stable order
    Sum topups;
    bool anyTopup = false;
    for (const auto &o : orders) {
        // Top-ups are taken out first, because their one item is named after the amount and would
        // otherwise become a product row.
        if (o.topup) {
            if (o.status != OrderStatus::PAYMENT_RECEIVED)
                continue;
            anyTopup = true;
            topups.count += 1;
            topups.cents += o.totalCents();
            continue;
        }
        if (o.status != OrderStatus::ACCEPTED && o.status != OrderStatus::READY)
            continue;
        for (const auto &i : o.items) {
            Sum &s = products[i.product];
            s.count += i.quantity;
            // Line totals are before discounts: an item of 1250 cents in an order with 125 off
            // still adds 1250.
            s.cents += i.totalCents;
        }
    }
    QJsonArray rows;
    for (auto it = products.begin(); it != products.end(); ++it)
        rows.append(
            QJsonObject { { "product_code", it.key() }, { "product_count", QString::number(it->count) },
                { "product_total", moneyText(it->cents) }, { "row_order", 1 } });
    if (anyTopup)
        rows.append(QJsonObject { { "product_code", "Cash topup" },
            { "product_count", QString::number(topups.count) }, { "product_total", moneyText(topups.cents) },
            { "row_order", 2 } });
    return QJsonObject { { "vendor_id", vendorId }, { "period", period }, { "row", rows } };
}

} // namespace ReportBuilder
