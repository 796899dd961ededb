/*
 * Builds the path of an order action, sends the action's record through ServiceRequest, and judges
 * from an order's status whether an action has taken effect.
 */
#include "OrderActionRequest.h"

#include "enum/OrderStatusEnum.h"

#include <QUrl>

QString OrderActionRequest::actionPath(const QString &action, const QString &orderId)
{
    // A slash inside the identifier is encoded too: accepting "a/b" gives "/orders/accept/a%2Fb",
    // still one segment.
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

bool OrderActionRequest::isCarriedOutIn(const QString &action, const QString &status)
{
    if (action == ACCEPT)
        return status == OrderStatusEnum::ORDER_ACCEPTED || status == OrderStatusEnum::ORDER_READY;
    if (action == REJECT)
        return status == OrderStatusEnum::ORDER_REJECTED_VENDOR;
    if (action == READY)
        return status == OrderStatusEnum::ORDER_READY;
    if (action == TOPUP)
        return status == OrderStatusEnum::ORDER_PAYMENT_RECEIVED;
    // An unknown or empty action counts as not carried out, whatever the status.
    return false;
}
