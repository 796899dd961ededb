#pragma once
// The simulated service's data: every vendor's orders, its open/closed state and wait time,
// the time of the last payment to the vendor, and the order id counter. Order actions and
// expiry are state transitions here. With a state file set, every change is saved at once,
// so a simulator killed at any moment restarts where it was.

#include "Order.h"
#include "SimClock.h"

#include <QHash>
#include <QMap>

struct VendorState
{
    bool isOpen = true;
    int waitTime = 10; // minutes
};

class OrderStore
{
public:
    enum class Action { Accept, Reject, Ready, Topup };
    enum class Result { Ok, UnknownOrder, WrongState };

    explicit OrderStore(const SimClock *clock)
        : m_clock(clock)
    {
    }

    void setStateFile(const QString &file) { m_stateFile = file; }
    bool load(); // false when there is no (readable) state file yet
    bool save() const;

    VendorState vendor(const QString &vendorId) const { return m_vendors.value(vendorId); }
    bool hasVendor(const QString &vendorId) const { return m_vendors.contains(vendorId); }
    void setVendor(const QString &vendorId, const VendorState &state);

    qint64 takeNextId() { return m_nextId++; }
    qint64 peekNextId() const { return m_nextId; }
    const Order &add(const Order &order); // order.soId taken from takeNextId() when 0
    const Order *find(qint64 soId) const;

    // The vendor's orders submitted on the given local date, with so_id >= minId, by id.
    QList<Order> ordersOn(const QString &vendorId, const QDate &localDate, qint64 minId = 0) const;
    QList<Order> ordersSince(const QString &vendorId, const QDateTime &since) const;
    QList<Order> all() const { return m_orders.values(); }

    Result apply(const QString &vendorId, qint64 soId, Action action, const QJsonObject &body, QString *why);

    // Pending orders older than the limit become "REJECTED-TIMEOUT"; gives the ids changed.
    QList<qint64> expire(int expireAfterSecs);

    QDateTime lastPaymentAt() const { return m_lastPaymentAt; }
    void setLastPaymentAt(const QDateTime &t);

private:
    void changed() const;

    const SimClock *m_clock;
    QString m_stateFile;
    QMap<qint64, Order> m_orders;
    QHash<QString, VendorState> m_vendors;
    qint64 m_nextId = 40101;
    QDateTime m_lastPaymentAt;
};
