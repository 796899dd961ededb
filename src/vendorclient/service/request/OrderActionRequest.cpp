#include "OrderActionRequest.h"

#include <QUrl>

QString OrderActionRequest::actionPath(const QString &action, const QString &orderId)
{
    return QStringLiteral("/orders/") + action + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(orderId));
}

bool OrderActionRequest::isAddressable(const QString &orderId)
{
    return !orderId.isEmpty() && orderId != QLatin1String(".") && orderId != QLatin1String("..");
}

quint64 OrderActionRequest::sendRequest(const OrderRequestModel &record)
{
    _orderRequest = record;
    setOrderId(record.orderId);
    return processRequest(record);
}
