#pragma once

#include "Event.h"

// Announces, by its id, that an order was selected in a view; it travels up through the
// views that hold the one that raised it (it bubbles).
class OrderSelectedEvent : public Event
{
public:
    static inline const QString ORDER_SELECTED = QStringLiteral("orderSelected");

    explicit OrderSelectedEvent(QString orderId, QString type = ORDER_SELECTED)
        : Event(std::move(type))
        , orderId(std::move(orderId))
    {
    }
    CORVELLA_EVENT_CLONE(OrderSelectedEvent)
    QVariantMap toVariantMap() const override;

    static constexpr bool bubbles = true;
    QString orderId;
};
