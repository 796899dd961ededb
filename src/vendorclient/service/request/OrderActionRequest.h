#pragma once

#include "ServiceRequest.h"

// One order action (accept, reject, ready, top-up) on its own request object, so that the
// actions in flight each have their own timeout.
class OrderActionRequest : public ServiceRequest
{
    Q_OBJECT
public:
    static inline const QString ACCEPT = QStringLiteral("accept");
    static inline const QString REJECT = QStringLiteral("reject");
    static inline const QString READY = QStringLiteral("ready");
    static inline const QString TOPUP = QStringLiteral("topup");

    using ServiceRequest::ServiceRequest;

    // Sends the record unchanged and keeps it for the log lines.
    quint64 sendRequest(const OrderRequestModel &record);

    // "/orders/<action>/" and the order identifier as one percent-encoded path segment, so
    // no identifier can change which endpoint the request reaches.
    static QString actionPath(const QString &action, const QString &orderId);
    // Whether the identifier can stand as a path segment at all: "", "." and ".." cannot
    // (URLs decode "%2E" back to a dot, and a dot segment names another endpoint).
    static bool isAddressable(const QString &orderId);
    // Whether an order in `status` shows that `action` has been carried out: the action's
    // own status or a later step of it (READY after an accept).
    static bool isCarriedOutIn(const QString &action, const QString &status);

    const OrderRequestModel &orderRequest() const { return _orderRequest; }

private:
    OrderRequestModel _orderRequest;
};
