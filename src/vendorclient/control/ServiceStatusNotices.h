#pragma once

#include <QObject>
#include <QString>

class StatusAreaPresenter;

// Keeps the orders screen's status area told, while signed in, whether the service reports
// the outlet closed (orders then are checked once a minute).
class ServiceStatusNotices : public QObject
{
    Q_OBJECT
public:
    static inline const QString OUTLET_KEY = QStringLiteral("outlet");
    // Shown in the language in use (tr() when shown).
    static constexpr const char *OUTLET_CLOSED_TEXT
        = QT_TRANSLATE_NOOP("ServiceStatusNotices", "Outlet closed: checking every minute");

    explicit ServiceStatusNotices(StatusAreaPresenter *area, QObject *parent = nullptr);

    void signedIn();
    void signedOut();
    void outletStateReported(bool isOpen);

private:
    StatusAreaPresenter *_area;
    bool _signedIn = false;
};
