#pragma once

#include <QString>

// The service's status strings for an order. They are compared exactly and case-sensitively;
// the few substring tests on a status ("PENDING", "TOPUP") are helpers here so that every
// caller reads them the same way.
class OrderStatusEnum
{
public:
    static inline const QString ORDER_PENDING = QStringLiteral("PENDING");
    static inline const QString ORDER_TOPUP_PENDING = QStringLiteral("TOPUP-PENDING");
    static inline const QString ORDER_ACCEPTED = QStringLiteral("ACCEPTED");
    static inline const QString ORDER_READY = QStringLiteral("READY");
    static inline const QString ORDER_REJECTED_VENDOR = QStringLiteral("REJECTED-VENDOR");
    static inline const QString ORDER_REJECTED_TIMEOUT = QStringLiteral("REJECTED-TIMEOUT");
    static inline const QString ORDER_PAYMENT_RECEIVED = QStringLiteral("PAYMENT-RECEIVED");

    // New while the status holds "PENDING" anywhere, so top-up requests count too.
    static bool isPending(const QString &status);
    // How the queue recognises a top-up when it first sees an order.
    static bool containsTopup(const QString &status);
    // Whether `status` is one of the seven strings above.
    static bool isKnown(const QString &status);

    // What a status means for the display, read once when the status is set: `Pending` is any
    // other status holding "PENDING", `Other` anything that is neither pending nor one of
    // the strings above.
    enum class Kind : quint8 {
        Other,
        Pending,
        TopupPending,
        Accepted,
        Ready,
        RejectedVendor,
        RejectedTimeout,
        PaymentReceived,
    };
    static Kind kindOf(const QString &status);
    static bool isPending(Kind kind) { return kind == Kind::Pending || kind == Kind::TopupPending; }
};
