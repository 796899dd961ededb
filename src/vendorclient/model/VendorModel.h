#pragma once

#include "JsonMembers.h"

#include <QJsonObject>
#include <QString>

// The vendor's state as every orders answer reports it.
class VendorModel
{
public:
    // Reads the members of a JSON object text. Open only for the text "true"; any other
    // value (a JSON boolean too) means closed; without "is_open" the outlet counts as open.
    static VendorModel fromJSON(const QString &json);
    static VendorModel fromJSON(const QJsonObject &root);

    // The member table, for every reader of the orders answer: applies one member of the
    // answer's root; other members are left alone.
    template <class Key, class Value> void applyMember(const Key &key, const Value &value)
    {
        using JsonMembers::keyIs;
        if (keyIs(key, "user_id"))
            user_id = JsonText::toText(value.scalar());
        else if (keyIs(key, "vendor_id"))
            vendor_id = JsonText::toText(value.scalar());
        else if (keyIs(key, "business_name"))
            business_name = JsonText::toText(value.scalar());
        else if (keyIs(key, "is_open")) {
            const JsonText::Value open = value.scalar();
            is_open = open.kind == JsonText::Value::Kind::String && open.string == QLatin1String("true");
        }
    }

    QString user_id;
    QString vendor_id;
    QString business_name;
    bool is_open = true;
};
