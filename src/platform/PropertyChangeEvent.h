/*
 * Carries a property's name with its old and new values under one event type, so a listener
 * registers once and tells properties apart by name; toVariantMap() offers the same three values
 * under string keys.
 */
#pragma once

#include "Event.h"

// Announces that an observable property took a new value.
class PropertyChangeEvent : public Event
{
public:
    static inline const QString PROPERTY_CHANGE = QStringLiteral("propertyChange");

    PropertyChangeEvent(QString property, QVariant oldValue, QVariant newValue)
        : Event(PROPERTY_CHANGE)
        , property(std::move(property))
        , oldValue(std::move(oldValue))
        , newValue(std::move(newValue))
    {
    }
    CORVELLA_EVENT_CLONE(PropertyChangeEvent)

    QVariantMap toVariantMap() const override
    {
        return { { "property", property }, { "oldValue", oldValue }, { "newValue", newValue } };
    }

    QString property;
    QVariant oldValue;
    QVariant newValue;
};
