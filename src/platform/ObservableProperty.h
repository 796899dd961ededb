#pragma once

#include "EventDispatcher.h"
#include "PropertyChangeEvent.h"

#include <QVariant>

// The one setter of observable properties: stores the value and, only when it differs
// from the old one, dispatches a PropertyChangeEvent (name, old, new) and calls `notify`,
// which emits the Qt NOTIFY signal so QML bindings follow.
template <class T, class Notify>
bool setObservable(EventDispatcher *owner, const char *name, T &field, const T &value, Notify notify)
{
    if (field == value)
        return false;
    T old = std::move(field);
    field = value;
    notify();
    owner->dispatchEvent(
        PropertyChangeEvent(QString::fromLatin1(name), QVariant::fromValue(old), QVariant::fromValue(field)));
    return true;
}
