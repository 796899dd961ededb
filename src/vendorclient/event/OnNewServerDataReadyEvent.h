#pragma once

#include "Event.h"

#include <QJsonValue>

// News of the service's data for the screens: new orders waiting, a wait time, report rows.
class OnNewServerDataReadyEvent : public Event
{
public:
    static inline const QString NEW_ORDER_READY_EVENT = QStringLiteral("newOrderReadyEvent");
    static inline const QString WAIT_TIME_RECEIVED_EVENT = QStringLiteral("waitTimeReceivedEvent");
    static inline const QString REPORT_DATA_READY_EVENT = QStringLiteral("reportDataReadyEvent");
    static inline const QString ALL_ORDERS_SERVICED = QStringLiteral("allOrdersServiced");

    explicit OnNewServerDataReadyEvent(QString type, QJsonValue data = QJsonValue(QJsonValue::Undefined))
        : Event(std::move(type))
        , data(std::move(data))
    {
    }
    CORVELLA_EVENT_CLONE(OnNewServerDataReadyEvent)
    QVariantMap toVariantMap() const override;

    // Any parsed JSON value; undefined when absent.
    QJsonValue data;
};
