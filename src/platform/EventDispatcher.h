#pragma once

#include "Event.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// Event source with listeners per type text, called synchronously in subscription order.
// Listeners may subscribe or unsubscribe while an event is being dispatched: a listener
// removed during a dispatch is not called any more, one added is called from the next
// dispatch on. QML follows the same events through the `eventDispatched` signal.
class EventDispatcher : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Event &)>;
    using Handle = quint64;

    explicit EventDispatcher(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~EventDispatcher() override;

    Handle addEventListener(const QString &type, Handler handler);
    void removeEventListener(Handle handle);
    bool hasEventListener(const QString &type) const;
    // Whether an event of `type` would reach anyone, C++ listener or QML: a source can then
    // skip building an event that nobody hears. Inline and free of locks for a dispatcher
    // nothing listens to, since the display refresh asks it of every order at every tick.
    bool isListenedTo(const QString &type) const
    {
        return isEventDispatchedConnected() || (!_listeners.empty() && hasEventListener(type));
    }
    void dispatchEvent(const Event &event);

    // Listeners subscribed on every dispatcher of the process (one event thread), so a
    // test can see that subscriptions do not pile up.
    static qsizetype liveListenerCount() { return s_liveListeners; }

protected:
    void connectNotify(const QMetaMethod &signal) override;
    // Called after the C++ listeners of every dispatched event, where `eventDispatched` is
    // emitted: a subclass turns the events QML follows into typed signals here, so they
    // come in the same order as before and a test that dispatches an event is heard too.
    virtual void eventDelivered(const Event &event) { Q_UNUSED(event) }

signals:
    // Emitted after the C++ listeners for every dispatched event; its payload is built only
    // while something is connected.
    void eventDispatched(const QString &type, const QVariantMap &payload);

private:
    struct Listener
    {
        Handle handle;
        QString type;
        Handler handler;
    };
    bool isRegistered(Handle handle) const;
    bool isEventDispatchedConnected() const
    {
        return _eventDispatchedWatched && isEventDispatchedStillConnected();
    }
    bool isEventDispatchedStillConnected() const;

    std::vector<Listener> _listeners;
    Handle _nextHandle = 1;
    // Set at the first connection to eventDispatched (QML's included) and never cleared:
    // disconnectNotify is not called for every way a connection ends, so from then on Qt is
    // asked, under its lock; until then the answer is known without asking.
    bool _eventDispatchedWatched = false;
    static inline qsizetype s_liveListeners = 0;
};

// Unsubscribes its handles when it goes, so an object that listens to another cannot be
// called after it is gone.
class EventSubscriptions
{
public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions &) = delete;
    EventSubscriptions &operator=(const EventSubscriptions &) = delete;
    ~EventSubscriptions() { clear(); }

    void add(EventDispatcher *source, const QString &type, EventDispatcher::Handler handler);
    void clear();

private:
    struct Entry
    {
        QPointer<EventDispatcher> source;
        EventDispatcher::Handle handle;
    };
    std::vector<Entry> _entries;
};
