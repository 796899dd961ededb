/*
 * Keeps the orders in a map sorted by id and the vendors in a hash, and writes both, with the id
 * counter and the last payment time, to one JSON file. The methods that alter orders, vendors or
 * the payment time end in changed(), which saves the whole state; takeNextId() alone does not
 * save. Ages for expiry come from the shared clock. setStateFile() has to come before load().
 */
#include "OrderStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

void OrderStore::changed() const
{
    if (!m_stateFile.isEmpty())
        save();
}

// The store is left untouched when the file is missing, unreadable, not JSON or an empty object;
// otherwise its contents are replaced, not merged.
bool OrderStore::load()
{
    QFile f(m_stateFile);
    if (m_stateFile.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    if (root.isEmpty())
        return false;
    m_orders.clear();
    for (const auto &v : root.value("orders").toArray()) {
        const Order o = Order::fromState(v.toObject());
        m_orders.insert(o.soId, o);
    }
    m_vendors.clear();
    const QJsonObject vendors = root.value("vendors").toObject();
    for (auto it = vendors.begin(); it != vendors.end(); ++it) {
        const QJsonObject v = it.value().toObject();
        m_vendors.insert(it.key(), { v.value("is_open").toBool(true), v.value("wait_time").toInt(10) });
    }
    // The counter must stay above every stored id, or a drawn id would replace a loaded order: a
    // saved 40105 with a last order 40107 gives 40108.
    m_nextId
        = qMax(root.value("next_so_id").toInteger(m_nextId), m_orders.isEmpty() ? 0 : m_orders.lastKey() + 1);
    m_lastPaymentAt = QDateTime::fromString(root.value("last_payment_at").toString(), Qt::ISODate);
    return true;
}

bool OrderStore::save() const
{
    QJsonArray orders;
    for (const auto &o : m_orders)
        orders.append(o.toState());
    QJsonObject vendors;
    for (auto it = m_vendors.begin(); it != m_vendors.end(); ++it)
        vendors.insert(it.key(), QJsonObject { { "is_open", it->isOpen }, { "wait_time", it->waitTime } });
    const QJsonObject root { { "next_so_id", m_nextId },
        { "last_payment_at", m_lastPaymentAt.toUTC().toString(Qt::ISODate) }, { "vendors", vendors },
        { "orders", orders } };
    QSaveFile f(m_stateFile); // written aside and renamed: a kill never leaves half a file
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // commit() also reports a failed write() above, and then leaves the previous file in place.
    return f.commit();
}

void OrderStore::setVendor(const QString &vendorId, const VendorState &state)
{
    m_vendors.insert(vendorId, state);
    changed();
}

// An id already in the map replaces that order. The returned reference points into the map, so it
// does not outlive a later load().
const Order &OrderStore::add(const Order &order)
{
    Order o = order;
    if (o.soId == 0)
        o.soId = takeNextId();
    // An order brought in with id 50000 moves a counter of 40101 to 50001.
    m_nextId = qMax(m_nextId, o.soId + 1);
    auto it = m_orders.insert(o.soId, o);
    changed();
    return *it;
}

const Order *OrderStore::find(qint64 soId) const
{
    auto it = m_orders.constFind(soId);
    return it == m_orders.constEnd() ? nullptr : &*it;
}

QList<Order> OrderStore::ordersOn(const QString &vendorId, const QDate &localDate, qint64 minId) const
{
    QList<Order> out;
    // Keys ascend, so starting at lowerBound() skips the smaller ids. Times are held in UTC, hence
    // the conversion: 22:00 UTC falls on the next date where local time is ten hours ahead.
    for (auto it = m_orders.lowerBound(minId); it != m_orders.end(); ++it)
        if (it->vendorId == vendorId && it->submitted.toLocalTime().date() == localDate)
            out.append(*it);
    return out;
}

QList<Order> OrderStore::ordersSince(const QString &vendorId, const QDateTime &since) const
{
    QList<Order> out;
    for (const auto &o : m_orders)
        if (o.vendorId == vendorId && (!since.isValid() || o.submitted >= since))
            out.append(o);
    return out;
}

OrderStore::Result OrderStore::apply(
    const QString &vendorId, qint64 soId, Action action, const QJsonObject &body, QString *why)
{
    auto it = m_orders.find(soId);
    // Another vendor's order gets the same answer as a missing one.
    if (it == m_orders.end() || it->vendorId != vendorId) {
        *why = "no order " + QString::number(soId) + " for this vendor";
        return Result::UnknownOrder;
    }
    Order &o = *it;
    const auto wrong = [&](const char *needed) {
        *why = "order " + QString::number(soId) + " is " + o.status + ", needs " + needed;
        return Result::WrongState;
    };
    switch (action) {
    case Action::Accept:
        if (o.status != OrderStatus::PENDING)
            return wrong("PENDING");
        o.status = OrderStatus::ACCEPTED;
        o.eta = body.value("eta").toInt(-1);
        break;
    case Action::Reject:
        if (o.status != OrderStatus::PENDING && o.status != OrderStatus::TOPUP_PENDING)
            return wrong("PENDING or TOPUP-PENDING");
        o.status = OrderStatus::REJECTED_VENDOR;
        o.rejectReason = body.value("reason").toString();
        break;
    case Action::Ready:
        if (o.status != OrderStatus::ACCEPTED)
            return wrong("ACCEPTED");
        o.status = OrderStatus::READY;
        o.isReady = true;
        break;
    case Action::Topup:
        if (o.status != OrderStatus::TOPUP_PENDING)
            return wrong("TOPUP-PENDING");
        o.status = OrderStatus::PAYMENT_RECEIVED;
        break;
    }
    changed();
    return Result::Ok;
}

QList<qint64> OrderStore::expire(int expireAfterSecs)
{
    QList<qint64> ids;
    if (expireAfterSecs < 0)
        return ids;
    const QDateTime now = m_clock->now();
    for (auto &o : m_orders) {
        // isPending() covers food orders and top-ups alike. An age is never below 0, so a limit of
        // 0 expires every pending order at once, while a negative limit has already turned expiry
        // off above.
        if (o.isPending() && o.ageSeconds(now) >= expireAfterSecs) {
            o.status = OrderStatus::REJECTED_TIMEOUT;
            ids.append(o.soId);
        }
    }
    // One save covers the whole batch, and none is made when nothing expired.
    if (!ids.isEmpty())
        changed();
    return ids;
}

void OrderStore::setLastPaymentAt(const QDateTime &t)
{
    m_lastPaymentAt = t.toUTC();
    changed();
}
