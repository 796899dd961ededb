#pragma once

#include "Event.h"

// A staff action on an order (or the queue's notice of an expiry) on its way to the service.
class StatusActionRequestEvent : public Event
{
public:
    static inline const QString ORDER_ACCEPT_REQUEST_EVENT = QStringLiteral("orderAcceptRequestEvent");
    static inline const QString ORDER_READY_REQUEST_EVENT = QStringLiteral("orderReadyRequestEvent");
    static inline const QString ORDER_REJECT_REQUEST_EVENT = QStringLiteral("orderRejectRequestEvent");
    static inline const QString ORDER_TOPUP_REQUEST_EVENT = QStringLiteral("orderTopupRequestEvent");
    static inline const QString ORDER_EXPIRED_REQUEST_EVENT = QStringLiteral("orderExpiredRequestEvent");

    StatusActionRequestEvent(
        QString type, QString action, QString orderId, int value = 0, QString message = QStringLiteral(""))
        : Event(std::move(type))
        , action(std::move(action))
        , orderId(std::move(orderId))
        , value(value)
        , message(std::move(message))
    {
    }
    CORVELLA_EVENT_CLONE(StatusActionRequestEvent)
    QVariantMap toVariantMap() const override;

    QString action;
    QString orderId;
    // Preparation time in minutes for an accept.
    int value = 0;
    // Reason of a reject; null when none was given.
    QString message;
};
