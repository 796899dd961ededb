/*
 * Carries the newly selected order's presenter to listeners, as a typed pointer or through the
 * variant map.
 */
#pragma once

#include "Event.h"

class OrderPresenter;

// The queue's selection moved to another order.
class NewOrderSelectedEvent : public Event
{
public:
    static inline const QString NEW_ORDER_SELECTED_EVENT = QStringLiteral("newOrderSelectedEvent");

    explicit NewOrderSelectedEvent(OrderPresenter *orderPresenter, QString type = NEW_ORDER_SELECTED_EVENT)
        : Event(std::move(type))
        , orderPresenter(orderPresenter)
    {
    }
    CORVELLA_EVENT_CLONE(NewOrderSelectedEvent)
    QVariantMap toVariantMap() const override;

    // A plain pointer: the event neither owns the presenter nor notices its deletion.
    OrderPresenter *orderPresenter = nullptr;
};
