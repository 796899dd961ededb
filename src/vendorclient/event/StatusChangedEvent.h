/*
 * Pairs an order's status before and after a change with its presenter, so that a listener can
 * judge the transition without having kept the earlier status itself.
 */
#pragma once

#include "Event.h"

class OrderPresenter;

// An order's record status changed (old and new service strings).
class StatusChangedEvent : public Event
{
public:
    static inline const QString STATUS_CHANGED = QStringLiteral("StatusChanged");

    StatusChangedEvent(
        QString oldStatus, QString newStatus, OrderPresenter *presenter, QString type = STATUS_CHANGED)
        : Event(std::move(type))
        , oldStatus(std::move(oldStatus))
        , newStatus(std::move(newStatus))
        , presenter(presenter)
    {
    }
    CORVELLA_EVENT_CLONE(StatusChangedEvent)
    QVariantMap toVariantMap() const override;

    QString oldStatus;
    QString newStatus;
    // Not owned, and not cleared if the presenter is deleted.
    OrderPresenter *presenter = nullptr;
};
