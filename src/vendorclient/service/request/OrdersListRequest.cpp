#include "OrdersListRequest.h"
#include "Logging.h"

#include <QDateTime>

QString OrdersListRequest::menuPath(const QString &newestOrderId, const QDateTime &utcNow)
{
    QString path = ORDERS_LIST_PATH;
    if (!newestOrderId.isEmpty())
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(newestOrderId));
    // Going through epoch seconds drops the milliseconds and yields UTC even if the argument was
    // in another zone.
    const QDateTime seconds = QDateTime::fromSecsSinceEpoch(utcNow.toSecsSinceEpoch(), Qt::UTC);
    // Qt writes the UTC zone as "Z".
    return path + QStringLiteral("?utcts=") + seconds.toString(Qt::ISODate);
}

OrderRequestModel OrdersListRequest::makeRecord(
    const QString &path, const QString &method, const QString &tag) const
{
    OrderRequestModel record;
    record.userName = userName();
    record.password = password();
    record.methodName = path;
    record.requestMethod = method;
    record.orderId = tag;
    return record;
}

quint64 OrdersListRequest::sendMenuRequest(const QString &newestOrderId)
{
    setOrderId(newestOrderId);
    _methodName = menuPath(newestOrderId, QDateTime::currentDateTimeUtc());
    OrderRequestModel record = makeRecord(_methodName, QStringLiteral("GET"), newestOrderId);
    record.answerLimitBytes = OrderRequestModel::ORDERS_ANSWER_LIMIT_BYTES;
    return processRequest(record);
}

quint64 OrdersListRequest::getGlobalWaitTimeRequest()
{
    _methodName = WAIT_TIME_PATH;
    return processRequest(makeRecord(_methodName, QStringLiteral("GET"), GET_GLOBAL_WAIT_TIME_TAG));
}

quint64 OrdersListRequest::sendGlobalWaitTimeRequest(qint32 minutes)
{
    _methodName = WAIT_TIME_PATH;
    OrderRequestModel record = makeRecord(_methodName, QStringLiteral("POST"), QStringLiteral(""));
    // A change to 20 minutes is sent as {"time":20}; since `data` is set, the record's own
    // estimate and reason play no part.
    record.data = QJsonObject { { QStringLiteral("time"), minutes } };
    return processRequest(record);
}

void OrdersListRequest::cancelRequest()
{
    qCDebug(lcService).noquote() << QStringLiteral("cancelling request loader for ") + _methodName
            + QStringLiteral("...");
    // Ends the newest request of this object; an earlier one still in flight continues.
    cancel();
}
