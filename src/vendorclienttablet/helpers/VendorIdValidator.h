#pragma once

#include <QString>

// The vendor id comes from the service and is put into a web address. Only a plain
// identifier is used: percent-encoding alone would still let ".." lead the embedded
// browser to another page of the site.
class VendorIdValidator
{
public:
    // Letters and digits (ASCII), "-" and "_", at least one of them.
    static bool isPlainIdentifier(const QString &vendorId);
};
