/*
 * Delivers an event synchronously to the handlers subscribed to its type text, then to the
 * eventDelivered() hook, and last to the signal that QML follows. Listeners stay in one vector in
 * subscription order, each under a handle its dispatcher counts upwards. EventSubscriptions
 * gathers such handles from several dispatchers and gives them back together. A process-wide count
 * follows each subscription and removal.
 */
#include "EventDispatcher.h"

#include <QMetaMethod>
#include <algorithm>

EventDispatcher::~EventDispatcher()
{
    s_liveListeners -= qsizetype(_listeners.size());
}

EventDispatcher::Handle EventDispatcher::addEventListener(const QString &type, Handler handler)
{
    const Handle handle = _nextHandle++;
    _listeners.push_back({ handle, type, std::move(handler) });
    ++s_liveListeners;
    return handle;
}

void EventDispatcher::removeEventListener(Handle handle)
{
    // erase_if returns how many it erased, so a handle already removed subtracts 0 and the count
    // stays right.
    s_liveListeners
        -= qsizetype(std::erase_if(_listeners, [handle](const Listener &l) { return l.handle == handle; }));
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    return std::any_of(
        _listeners.begin(), _listeners.end(), [&type](const Listener &l) { return l.type == type; });
}

bool EventDispatcher::isEventDispatchedStillConnected() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&EventDispatcher::eventDispatched);
    return isSignalConnected(signal);
}

void EventDispatcher::connectNotify(const QMetaMethod &signal)
{
    // An invalid method stands for a connection to every signal.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&EventDispatcher::eventDispatched))
        _eventDispatchedWatched = true;
    QObject::connectNotify(signal);
}

bool EventDispatcher::isRegistered(Handle handle) const
{
    return std::any_of(
        _listeners.begin(), _listeners.end(), [handle](const Listener &l) { return l.handle == handle; });
}

void EventDispatcher::dispatchEvent(const Event &event)
{
    if (_listeners.empty() && !isEventDispatchedConnected()) {
        eventDelivered(event);
        return;
    }
    // Work on a snapshot: handlers may change the listener list under us.
    std::vector<std::pair<Handle, Handler>> due;
    for (const Listener &l : _listeners) {
        if (l.type == event.type())
            due.emplace_back(l.handle, l.handler);
    }
    QPointer<EventDispatcher> alive(this);
    for (auto &[handle, handler] : due) {
        // A handler may delete this dispatcher; the local QPointer is then null and no member may
        // be touched.
        if (!alive)
            return;
        // The snapshot still holds a removed listener's handler: if handler 1 removes handle 2,
        // this lookup is what skips 2.
        if (isRegistered(handle))
            handler(event);
    }
    if (!alive)
        return;
    eventDelivered(event);
    if (alive && isEventDispatchedConnected())
        emit eventDispatched(event.type(), event.toVariantMap());
}

void EventSubscriptions::add(EventDispatcher *source, const QString &type, EventDispatcher::Handler handler)
{
    if (!source)
        return;
    _entries.push_back({ source, source->addEventListener(type, std::move(handler)) });
}

void EventSubscriptions::clear()
{
    for (const Entry &e : _entries) {
        // A source that is gone took its listeners off the count in its own destructor.
        if (e.source)
            e.source->removeEventListener(e.handle);
    }
    _entries.clear();
}
