/*
 * Hands each member of a JSON object to the member table in the header; text that does not parse,
 * or holds an array, gives a default vendor whose outlet counts as open.
 */
#include "VendorModel.h"

#include <QJsonDocument>

VendorModel VendorModel::fromJSON(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    return doc.isObject() ? fromJSON(doc.object()) : VendorModel();
}

VendorModel VendorModel::fromJSON(const QJsonObject &o)
{
    VendorModel model;
    JsonMembers::QtValue(o).forEachMember(
        [&model](const QString &key, const JsonMembers::QtValue &value) { model.applyMember(key, value); });
    return model;
}
