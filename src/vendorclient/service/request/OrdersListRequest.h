#pragma once

#include "ServiceRequest.h"

// The polling calls: the orders list (with the newest order the client holds), the
// outlet's wait time, and a change of that wait time, all through one long-lived object.
class OrdersListRequest : public ServiceRequest
{
    Q_OBJECT
public:
    static inline const QString ORDERS_LIST_PATH = QStringLiteral("/orders/menu");
    static inline const QString WAIT_TIME_PATH = QStringLiteral("/vendors/wait-time");
    static inline const QString GET_GLOBAL_WAIT_TIME_TAG = QStringLiteral("GetGlobalWaitTime");

    using ServiceRequest::ServiceRequest;

    // The newest order identifier as text, or "" when the client holds no order.
    quint64 sendMenuRequest(const QString &newestOrderId);
    quint64 getGlobalWaitTimeRequest();
    quint64 sendGlobalWaitTimeRequest(qint32 minutes);
    void cancelRequest();

    // The orders-list path for that identifier at that time (UTC, whole seconds, "Z").
    static QString menuPath(const QString &newestOrderId, const QDateTime &utcNow);

    QString methodName() const { return _methodName; }

private:
    OrderRequestModel makeRecord(const QString &path, const QString &method, const QString &tag) const;

    QString _methodName;
};
