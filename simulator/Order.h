#pragma once
// One order as the simulated service keeps it. Money is held in cents and only turned into
// texts ("12.50", no currency sign) on the wire, so totals never drift by rounding.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace OrderStatus {
inline const QString PENDING = QStringLiteral("PENDING");
inline const QString TOPUP_PENDING = QStringLiteral("TOPUP-PENDING");
inline const QString ACCEPTED = QStringLiteral("ACCEPTED");
inline const QString READY = QStringLiteral("READY");
inline const QString REJECTED_VENDOR = QStringLiteral("REJECTED-VENDOR");
inline const QString REJECTED_TIMEOUT = QStringLiteral("REJECTED-TIMEOUT");
inline const QString PAYMENT_RECEIVED = QStringLiteral("PAYMENT-RECEIVED");
}

QString moneyText(qint64 cents);

struct OrderItem
{
    QString soiId;
    QString product;
    QString options; // comma-separated, as the service sends them
    int quantity = 1;
    qint64 totalCents = 0;
};

struct OrderDiscount
{
    QString message;
    qint64 cents = 0;
};

struct Order
{
    qint64 soId = 0;
    QString vendorId;
    QString customerName;
    QString status;
    QString note;
    QList<OrderItem> items;
    QList<OrderDiscount> discounts;
    QDateTime submitted; // UTC
    bool isReady = false;
    bool topup = false;
    int eta = -1; // minutes given with the acceptance
    QString rejectReason;

    qint64 subtotalCents() const;
    qint64 discountCents() const;
    qint64 totalCents() const { return subtotalCents() - discountCents(); }
    bool isPending() const { return status.contains(QLatin1String("PENDING")); }
    qint64 ageSeconds(const QDateTime &now) const { return qMax<qint64>(0, submitted.secsTo(now)); }

    // The member set the client reads from the orders list.
    QJsonObject toWire(const QDateTime &now) const;
    // Everything, for the state file.
    QJsonObject toState() const;
    static Order fromState(const QJsonObject &o);
};
