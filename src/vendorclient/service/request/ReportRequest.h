/*
 * Declares the getters that each start one GET and return its request id; the outcome arrives as a
 * RequestCompleteEvent carrying the same id.
 */
#pragma once

#include "ServiceRequest.h"

// The sales summaries: today's, yesterday's and the one since the last payment.
class ReportRequest : public ServiceRequest
{
    Q_OBJECT
public:
    // Appended directly to the base address, hence the leading slash.
    static inline const QString TODAYS_PATH = QStringLiteral("/orders/accrued/today");
    static inline const QString YESTERDAYS_PATH = QStringLiteral("/orders/accrued/yesterday");
    static inline const QString ACCRUED_PATH = QStringLiteral("/orders/accrued/since-last-payment");
    // A summary concerns no single order, so its tag takes the place of the order identifier and
    // comes back in the outcome's orderId.
    static inline const QString TODAYS_TAG = QStringLiteral("TodaysOrderSummary");
    static inline const QString YESTERDAYS_TAG = QStringLiteral("YesterdaysOrderSummary");
    static inline const QString ACCRUED_TAG = QStringLiteral("AccruedOrderSummary");

    using ServiceRequest::ServiceRequest;

    quint64 getTodaysOrderSummary();
    quint64 getYesterdaysOrderSummary();
    quint64 getAccruedOrderSummary();
    void cancelRequest();

    QString methodName() const { return _methodName; }

private:
    quint64 send(const QString &path, const QString &tag);

    QString _methodName;
};
