#pragma once

#include "EventDispatcher.h"
#include "PropertyChangeEvent.h"

#include <QStringList>
#include <memory>
#include <vector>

// Records the events of the given types that `source` dispatches, in order: `seen` names
// each by its type ("change:<property>" for a property change), `events` keeps a copy of
// each for its fields. It stops listening when it goes.
struct EventRecorder
{
    EventRecorder(EventDispatcher *source, const QStringList &types)
    {
        for (const QString &type : types)
            subscriptions.add(source, type, [this](const Event &event) {
                const auto *change = event.as<PropertyChangeEvent>();
                seen.append(change ? QStringLiteral("change:") + change->property : event.type());
                events.push_back(event.clone());
            });
    }

    QStringList seen;
    std::vector<std::unique_ptr<Event>> events;
    EventSubscriptions subscriptions;
};
