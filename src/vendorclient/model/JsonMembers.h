#pragma once

#include "JsonText.h"
#include "TextPool.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <string_view>

// What the member tables need of a JSON reader, so that one table serves every reader.
// A reader's value type gives:
//   JsonText::Value scalar() const         the value as the conversion rules read it
//   JsonText::Value scalar(TextPool &) const  the same, a string taken from the pool
//   bool isArray() const, isObject() const
//   void forEachElement(f) const           f(value) for each element of an array
//   void forEachMember(f) const            f(key, value) for each member of an object, in
//                                           the reader's order; a key that comes twice
//                                           arrives twice, and a table keeps the last
// and its keys compare with keyIs.
namespace JsonMembers {

inline bool keyIs(std::string_view key, std::string_view name)
{
    return key == name;
}

inline bool keyIs(const QString &key, std::string_view name)
{
    return key == QLatin1String(name.data(), qsizetype(name.size()));
}

// Qt's reader. QJsonObject keeps one value per key (the last one of the text).
class QtValue
{
public:
    explicit QtValue(QJsonValue value)
        : _value(std::move(value))
    {
    }
    JsonText::Value scalar() const { return JsonText::fromQt(_value); }
    JsonText::Value scalar(TextPool &texts) const
    {
        JsonText::Value v = scalar();
        if (v.kind == JsonText::Value::Kind::String)
            v.string = texts.text(std::move(v.string));
        return v;
    }
    bool isArray() const { return _value.isArray(); }
    bool isObject() const { return _value.isObject(); }
    template <class F> void forEachElement(F &&f) const
    {
        const QJsonArray array = _value.toArray();
        for (const QJsonValue element : array)
            f(QtValue(element));
    }
    template <class F> void forEachMember(F &&f) const
    {
        const QJsonObject object = _value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            f(it.key(), QtValue(it.value()));
    }

private:
    QJsonValue _value;
};

} // namespace JsonMembers
