/*
 * Checks an id one UTF-16 unit at a time and stops at the first outside the set, so "ab/1" fails
 * at the slash.
 */
#include "VendorIdValidator.h"

bool VendorIdValidator::isPlainIdentifier(const QString &vendorId)
{
    if (vendorId.isEmpty())
        return false;
    for (const QChar c : vendorId) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'-' || u == u'_';
        if (!plain)
            return false;
    }
    return true;
}
