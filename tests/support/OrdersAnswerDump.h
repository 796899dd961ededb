/*
 * Writes an orders answer as lines of text: the outcome, the vendor, then each order followed by
 * its totals, products and discounts. Orders and their parts keep the order they have in the
 * answer, so a different order shows up as a difference too.
 */
#pragma once

#include "model/OrdersAnswerModel.h"

#include <QString>
#include <QStringList>

// Everything a reader of the orders answer produced, as one text, so two readers can be
// compared member by member and a difference shown. Null and empty texts are told apart.
inline QString dumpOrdersAnswer(const OrdersAnswerModel &answer)
{
    // The quotes separate the cases: a null string gives <null>, an empty one gives "".
    auto t = [](const QString &s) { return s.isNull() ? QStringLiteral("<null>") : u'"' + s + u'"'; };
    QStringList out;
    out << QStringLiteral("outcome %1").arg(int(answer.outcome));
    // An answer that was not read gives the outcome line alone.
    if (!answer.isRead())
        return out.join(u'\n');
    const VendorModel &v = answer.vendor;
    // All values go into one `arg` call, which fills the places in a single pass; with chained
    // calls, a name containing %2 would itself be filled in.
    out << QStringLiteral("vendor %1 %2 %3 %4")
               .arg(t(v.user_id), t(v.vendor_id), t(v.business_name),
                   v.is_open ? QStringLiteral("open") : QStringLiteral("closed"));
    for (const OrderModelPtr &o : answer.orders) {
        out << QStringLiteral("order %1 %2 %3 %4 %5 %6")
                   .arg(t(o->so_id), t(o->status()), QString::number(o->age), t(o->customer_name), t(o->note),
                       t(o->age_human()));
        // Dates are written as milliseconds since the epoch, so equal instants match whatever
        // their time zone.
        out << QStringLiteral("  totals %1 %2 %3 %4 ready %5 submitted %6")
                   .arg(t(o->subtotalString), t(o->discountTotalString), t(o->orderTotalString),
                       t(o->totalIncGstString), o->is_ready ? QStringLiteral("yes") : QStringLiteral("no"),
                       o->date_submitted.isValid() ? QString::number(o->date_submitted.toMSecsSinceEpoch())
                                                   : QStringLiteral("invalid"));
        for (const ProductModel &p : o->products)
            out << QStringLiteral("  line %1 %2 %3 %4")
                       .arg(t(p.productId), t(p.productName), t(p.productOptionsString),
                           t(p.productCostString));
        for (const DiscountModel &d : o->discounts)
            out << QStringLiteral("  discount %1 %2").arg(t(d.discountMessage), t(d.discountAmount));
    }
    return out.join(u'\n');
}
