#pragma once

#include <QString>
#include <QVariant>
#include <memory>

// Base of every event that components exchange. An event is a value: its type text
// decides how listeners read it, and a copy keeps every field of the original.
class Event
{
public:
    explicit Event(QString type)
        : _type(std::move(type))
    {
    }
    Event(const Event &) = default;
    Event &operator=(const Event &) = default;
    virtual ~Event() = default;

    const QString &type() const { return _type; }

    // A polymorphic copy, so a forwarding component can keep or re-emit what it got.
    virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(*this); }

    // What QML sees of the event next to its type text; derived events add their fields.
    virtual QVariantMap toVariantMap() const { return {}; }

    // Downcast helper for listeners that know, by the type text, what they receive.
    template <class T> const T *as() const { return dynamic_cast<const T *>(this); }

private:
    QString _type;
};

// Clone implementation for derived event classes.
#define CORVELLA_EVENT_CLONE(Class)                                                                          \
    std::unique_ptr<Event> clone() const override                                                            \
    {                                                                                                        \
        return std::make_unique<Class>(*this);                                                               \
    }
