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
    // skip building an event that nobody hears.
    bool isListenedTo(const QString &type) const;
    void dispatchEvent(const Event &event);

    // Listeners subscribed on every dispatcher of the process (one event thread), so a
    // test can see that subscriptions do not pile up.
    static qsizetype liveListenerCount() { return s_liveListeners; }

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
    bool isEventDispatchedConnected() const;

    std::vector<Listener> _listeners;
    Handle _nextHandle = 1;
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
