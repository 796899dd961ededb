#pragma once

#include <QJsonValue>
#include <QString>

// How the service's JSON members are read as text: strings unchanged, numbers in their
// shortest decimal form (12 stays "12", 1.5 stays "1.5"), booleans as "true"/"false";
// null, objects and arrays count as absent.
namespace JsonText {

// One JSON value as the member tables see it, whichever reader found it: the conversion
// rules work on this, so both readers of the orders answer convert alike.
struct Value
{
    enum class Kind { Undefined, Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Undefined;
    bool boolean = false;
    double number = 0;
    QString string;
};

Value fromQt(const QJsonValue &value);

bool isText(const Value &value);
QString toText(const Value &value);
bool isText(const QJsonValue &value);
QString toText(const QJsonValue &value);
}
