#pragma once

#include "EventDispatcher.h"
#include "PropertyChangeEvent.h"

#include <QVariant>

// The one setter of observable properties: stores the value and, only when it differs
// from the old one, calls `notify` and dispatches a PropertyChangeEvent (name, old, new),
// which emits the Qt NOTIFY signal so QML bindings follow.
template <class T, class Notify>
bool setObservable(EventDispatcher *owner, const char *name, T &field, const T &value, Notify notify)
{
    if (field == value)
        return false;
    T old = std::move(field);
    field = value;
    notify();
    // A record nobody listens to yet (every record of a poll, as it is read) builds no event.
    if (owner->isListenedTo(PropertyChangeEvent::PROPERTY_CHANGE))
        owner->dispatchEvent(PropertyChangeEvent(
            QString::fromLatin1(name), QVariant::fromValue(old), QVariant::fromValue(field)));
    return true;
}
