#pragma once

#include "Event.h"
#include "model/ActionResponseModel.h"

// The service's answer to an action, as an order hands it to its views.
class StatusActionResponseEvent : public Event
{
public:
    static inline const QString ORDER_ACTION_RESPONSE_EVENT = QStringLiteral("orderActionResponseEvent");

    explicit StatusActionResponseEvent(
        ActionResponseModel response, QString type = ORDER_ACTION_RESPONSE_EVENT)
        : Event(std::move(type))
        , response(std::move(response))
    {
    }
    CORVELLA_EVENT_CLONE(StatusActionResponseEvent)
    QVariantMap toVariantMap() const override;

    ActionResponseModel response;
};
