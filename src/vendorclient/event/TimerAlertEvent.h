#pragma once

#include "Event.h"
#include "timer/Alert.h"

// An order's age crossed an alert threshold, or the order expired.
class TimerAlertEvent : public Event
{
public:
    static inline const QString ORDER_ATTENTION_EVENT = QStringLiteral("orderAttentionEvent");
    static inline const QString ORDER_URGENT_EVENT = QStringLiteral("orderUrgentEvent");
    static inline const QString ORDER_EXPIRED_EVENT = QStringLiteral("orderExpiredEvent");

    TimerAlertEvent(QString type, Alert alert, QString hackOrderId)
        : Event(std::move(type))
        , alert(std::move(alert))
        , hackOrderId(std::move(hackOrderId))
    {
    }
    CORVELLA_EVENT_CLONE(TimerAlertEvent)
    QVariantMap toVariantMap() const override;

    Alert alert;
    // The order's so_id, by which the queue finds the order.
    QString hackOrderId;
};
