#pragma once

#include <QObject>
#include <QString>

class StatusAreaPresenter;
class VendorSettings;

// Keeps the counter's screen on while staff are signed in (`keepScreenOn`), so new orders
// never arrive on a dark screen; where no screensaver service takes the request and no
// kiosk compositor keeps the screen on, the status area says the screen may go dark.
class ScreenKeeper : public QObject
{
    Q_OBJECT
public:
    static inline const QString NOTICE_KEY = QStringLiteral("screen");
    static constexpr const char *MAY_TURN_OFF_TEXT
        = QT_TRANSLATE_NOOP("ScreenKeeper", "The screen may turn off by itself");

    ScreenKeeper(StatusAreaPresenter *area, VendorSettings *settings, QObject *parent = nullptr);

    // Signed in; again after a lost connection came back, which changes nothing.
    void signedIn();
    void signedOut();

private:
    void follow();
    void onScreenSaverAnswered(bool inhibited);

    StatusAreaPresenter *_area;
    VendorSettings *_settings;
    bool _signedIn = false;
};
