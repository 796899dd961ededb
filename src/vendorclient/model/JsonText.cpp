/*
 * Turns JSON values into text in two steps: fromQt copies a Qt value into a Value, then isText and
 * toText apply the rules to it. The QJsonValue overloads only chain these steps, so a rule changed
 * in the Value versions reaches both kinds of caller.
 */
#include "JsonText.h"

#include <QLocale>
#include <cmath>

namespace JsonText {

Value fromQt(const QJsonValue &value)
{
    Value v;
    switch (value.type()) {
    case QJsonValue::Null:
        v.kind = Value::Kind::Null;
        break;
    case QJsonValue::Bool:
        v.kind = Value::Kind::Bool;
        v.boolean = value.toBool();
        break;
    case QJsonValue::Double:
        v.kind = Value::Kind::Number;
        v.number = value.toDouble();
        break;
    case QJsonValue::String:
        v.kind = Value::Kind::String;
        v.string = value.toString();
        break;
    // Arrays and objects keep only their kind; whoever needs the elements must go back to the
    // original value.
    case QJsonValue::Array:
        v.kind = Value::Kind::Array;
        break;
    case QJsonValue::Object:
        v.kind = Value::Kind::Object;
        break;
    case QJsonValue::Undefined:
        break;
    }
    return v;
}

bool isText(const Value &value)
{
    return value.kind == Value::Kind::String || value.kind == Value::Kind::Number
        || value.kind == Value::Kind::Bool;
}

QString toText(const Value &value)
{
    switch (value.kind) {
    case Value::Kind::String:
        return value.string;
    case Value::Kind::Bool:
        return value.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Value::Kind::Number: {
        const double d = value.number;
        // Whole numbers up to 2^53 print without exponent or fraction, as the service wrote them.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        // Fractions and magnitudes from 2^53 up land here; the range test above keeps the qint64
        // cast within its limits.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // The kinds isText rejects give a null QString, which isNull() tells apart from "".
    default:
        return QString();
    }
}

bool isText(const QJsonValue &value)
{
    return isText(fromQt(value));
}

QString toText(const QJsonValue &value)
{
    return toText(fromQt(value));
}

} // namespace JsonText
