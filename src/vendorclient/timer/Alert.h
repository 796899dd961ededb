#pragma once

#include <QString>
#include <QVariantMap>

// What a timer alert of an order reports: which alert, and the elapsed time it stands for.
class Alert
{
public:
    static inline const QString ATTENTION = QStringLiteral("attention");
    static inline const QString URGENT = QStringLiteral("urgent");
    static inline const QString EXPIRED = QStringLiteral("expired");

    Alert() = default;
    Alert(double elapsedTimeEnd, QString alertName)
        : elapsedTimeEnd(elapsedTimeEnd)
        , alertName(std::move(alertName))
    {
    }

    QVariantMap toVariantMap() const;

    // Milliseconds of order age at which the alert falls due; 0 for an expiry raised by hand.
    double elapsedTimeEnd = 0;
    QString alertName;
};
