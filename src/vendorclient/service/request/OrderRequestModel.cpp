/*
 * Writes a request's body as compact JSON; a set `data` replaces the other fields entirely, and 15
 * minutes without a reason gives {"eta":15}.
 */
#include "OrderRequestModel.h"

#include <QJsonDocument>

QByteArray OrderRequestModel::body() const
{
    QJsonObject object;
    if (hasData()) {
        object = *data;
    } else {
        if (hasOrderEstimatedWaitTime())
            object.insert(QStringLiteral("eta"), orderEstimatedWaitTimeMinutes);
        if (hasRejectReason())
            object.insert(QStringLiteral("reason"), *rejectReason);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
