#pragma once

#include "Event.h"

class OrderPresenter;
class QObject;

// Asks the orders screen to open the details of an order.
class OrderDetailsReadyEvent : public Event
{
public:
    static inline const QString ORDER_DETAILS_READY = QStringLiteral("orderDetailsReady");

    OrderDetailsReadyEvent(
        OrderPresenter *orderPresenter, QObject *renderer = nullptr, QString type = ORDER_DETAILS_READY)
        : Event(std::move(type))
        , orderPresenter(orderPresenter)
        , renderer(renderer)
    {
    }
    CORVELLA_EVENT_CLONE(OrderDetailsReadyEvent)
    QVariantMap toVariantMap() const override;

    OrderPresenter *orderPresenter = nullptr;
    // The view that asked; may be absent.
    QObject *renderer = nullptr;
};
