/*
 * Parses an action answer into a flat record of texts, passing each member through
 * JsonText::toText. Parse failure and a non-object root are treated alike.
 */
#include "ActionResponseModel.h"
#include "JsonText.h"

#include <QJsonDocument>
#include <QJsonObject>

ActionResponseModel ActionResponseModel::fromJSON(const QString &json, bool *isObject)
{
    ActionResponseModel model;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    const bool object = error.error == QJsonParseError::NoError && doc.isObject();
    // Set before the early return, so the caller can tell a failed read from an object such as {}
    // that has none of the members.
    if (isObject)
        *isObject = object;
    if (!object)
        return model;
    const QJsonObject o = doc.object();
    model.user_id = JsonText::toText(o.value("user_id"));
    model.vendor_id = JsonText::toText(o.value("vendor_id"));
    model.business_name = JsonText::toText(o.value("business_name"));
    model.status = JsonText::toText(o.value("status"));
    model.so_id = JsonText::toText(o.value("so_id"));
    model.so_status = JsonText::toText(o.value("so_status"));
    return model;
}

bool ActionResponseModel::isEmpty() const
{
    return user_id.isEmpty() && vendor_id.isEmpty() && business_name.isEmpty() && status.isEmpty()
        && so_id.isEmpty() && so_status.isEmpty();
}
