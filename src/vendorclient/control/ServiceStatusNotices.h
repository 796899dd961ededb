#pragma once

#include <QObject>
#include <QString>
#include <functional>

class StatusAreaPresenter;
class VendorSettings;

// Keeps the orders screen's status area told of what the connection's own state means for
// staff while signed in: whether the new-order alert can be heard and how often it repeats,
// and whether the service reports the outlet closed (orders then are checked once a minute).
class ServiceStatusNotices : public QObject
{
    Q_OBJECT
public:
    static inline const QString ALERT_KEY = QStringLiteral("alert");
    static inline const QString OUTLET_KEY = QStringLiteral("outlet");
    // Shown in the language in use (tr() when shown).
    static constexpr const char *NO_SOUND_TEXT = QT_TRANSLATE_NOOP("ServiceStatusNotices", "no sound output");
    static constexpr const char *OUTLET_CLOSED_TEXT
        = QT_TRANSLATE_NOOP("ServiceStatusNotices", "Outlet closed: checking every minute");

    // `alertPeriod` gives the alert's repeat period in milliseconds as the alert uses it.
    ServiceStatusNotices(StatusAreaPresenter *area, VendorSettings *settings,
        std::function<qint64()> alertPeriod, QObject *parent = nullptr);

    static QString alertText(qint64 periodMs);

    void signedIn();
    void signedOut();
    // At every play of the alert: an output may have come or gone since the last one.
    void alertPlayed();
    void outletStateReported(bool isOpen);

private:
    void showAlertState();

    StatusAreaPresenter *_area;
    std::function<qint64()> _alertPeriod;
    bool _signedIn = false;
};
