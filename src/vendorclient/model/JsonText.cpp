#include "JsonText.h"

#include <QLocale>
#include <cmath>

namespace JsonText {

bool isText(const QJsonValue &value)
{
    return value.isString() || value.isDouble() || value.isBool();
}

QString toText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole numbers up to 2^53 print without exponent or fraction, as the service wrote them.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    return QString();
}

} // namespace JsonText
