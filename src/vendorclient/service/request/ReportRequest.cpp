/*
 * Sends the summary requests: the public getters differ in path and tag, and send fills in the
 * rest of the record before passing it to ServiceRequest.
 */
#include "ReportRequest.h"
#include "Logging.h"

quint64 ReportRequest::send(const QString &path, const QString &tag)
{
    // Kept beyond the call because cancelRequest names the path in its log line.
    _methodName = path;
    OrderRequestModel record;
    record.userName = userName();
    record.password = password();
    record.methodName = path;
    record.requestMethod = QStringLiteral("GET");
    record.orderId = tag;
    return processRequest(record);
}

quint64 ReportRequest::getTodaysOrderSummary()
{
    return send(TODAYS_PATH, TODAYS_TAG);
}

quint64 ReportRequest::getYesterdaysOrderSummary()
{
    return send(YESTERDAYS_PATH, YESTERDAYS_TAG);
}

quint64 ReportRequest::getAccruedOrderSummary()
{
    return send(ACCRUED_PATH, ACCRUED_TAG);
}

void ReportRequest::cancelRequest()
{
    qCDebug(lcService).noquote() << QStringLiteral("cancelling report request loader for ") + _methodName
            + QStringLiteral("...");
    cancel();
}
