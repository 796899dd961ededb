#include "VendorModel.h"
#include "JsonText.h"

#include <QJsonDocument>
#include <QJsonObject>

VendorModel VendorModel::fromJSON(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    return doc.isObject() ? fromJSON(doc.object()) : VendorModel();
}

VendorModel VendorModel::fromJSON(const QJsonObject &o)
{
    VendorModel model;
    model.user_id = JsonText::toText(o.value("user_id"));
    model.vendor_id = JsonText::toText(o.value("vendor_id"));
    model.business_name = JsonText::toText(o.value("business_name"));
    if (o.contains("is_open")) {
        const QJsonValue open = o.value("is_open");
        model.is_open = open.isString() && open.toString() == QLatin1String("true");
    }
    return model;
}
