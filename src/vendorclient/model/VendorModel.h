#pragma once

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

    QString user_id;
    QString vendor_id;
    QString business_name;
    bool is_open = true;
};
