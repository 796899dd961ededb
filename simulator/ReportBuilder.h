#pragma once
// The sales summary answer: one row per product sold in accepted orders (quantity and
// amount), one row for the cash top-ups received, in the "row" member the client reads.

#include "Order.h"

#include <QJsonObject>

namespace ReportBuilder {
// Counts "ACCEPTED" and "READY" orders as sales, "PAYMENT-RECEIVED" top-ups as top-ups;
// pending, rejected and expired orders add nothing.
QJsonObject build(const QList<Order> &orders, const QString &vendorId, const QString &period);
}
