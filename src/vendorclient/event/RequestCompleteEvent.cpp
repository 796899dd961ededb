/*
 * Flattens a transfer's outcome into a variant map, decoding the body as UTF-8; requestMethod,
 * methodName and requestId are left out.
 */
#include "RequestCompleteEvent.h"

QVariantMap RequestCompleteEvent::toVariantMap() const
{
    // A list of name and value pairs, not a map, so a repeated name would not overwrite an earlier
    // one.
    QVariantList headers;
    for (const auto &[name, value] : responseHeaders)
        headers.append(QVariantList { QString::fromLatin1(name), QString::fromLatin1(value) });
    return {
        { "statusDescription", statusDescription },
        { "status", status },
        { "responseData", QString::fromUtf8(responseData) },
        { "httpStatus", httpStatus },
        { "securityErrorId", securityErrorId },
        { "securityErrorText", securityErrorText },
        { "responseURL", responseURL },
        { "responseHeaders", headers },
        { "ioErrorId", ioErrorId },
        { "ioErrorText", ioErrorText },
        { "orderId", orderId },
    };
}
