#pragma once

#include <QJsonValue>
#include <QString>

// How the service's JSON members are read as text: strings unchanged, numbers in their
// shortest decimal form (12 stays "12", 1.5 stays "1.5"), booleans as "true"/"false";
// null, objects and arrays count as absent.
namespace JsonText {
bool isText(const QJsonValue &value);
QString toText(const QJsonValue &value);
}
