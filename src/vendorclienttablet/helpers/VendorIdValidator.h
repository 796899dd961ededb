#pragma once

#include <QObject>
#include <QQmlEngine>

// The vendor id comes from the service and is put into a web address. Only a plain
// identifier is used: percent-encoding alone would still let ".." lead the embedded
// browser to another page of the site.
class VendorIdValidator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // Letters and digits (ASCII), "-" and "_", at least one of them.
    static bool isPlainIdentifier(const QString &vendorId);
    Q_INVOKABLE bool isUsable(const QString &vendorId) const { return isPlainIdentifier(vendorId); }
};
