/*
 * Holds the screen on while two conditions are both true: staff are signed in and the setting asks
 * for it. Sign-in, sign-out and a changed setting all lead to follow(), which holds or releases.
 */
#include "ScreenKeeper.h"

#include "RuntimeInfo.h"
#include "ScreenInhibitor.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

ScreenKeeper::ScreenKeeper(StatusAreaPresenter *area, VendorSettings *settings, QObject *parent)
    : QObject(parent)
    , _area(area)
    , _settings(settings)
{
    connect(_settings, &VendorSettings::keepScreenOnChanged, this, &ScreenKeeper::follow);
}

void ScreenKeeper::signedIn()
{
    _signedIn = true;
    follow();
}

void ScreenKeeper::signedOut()
{
    _signedIn = false;
    follow();
}

void ScreenKeeper::follow()
{
    ScreenInhibitor *inhibitor = ScreenInhibitor::instance();
    if (_signedIn && _settings->keepScreenOn()) {
        // follow() can run many times; a plain connect would add another call of the slot each
        // time.
        connect(inhibitor, &ScreenInhibitor::screenSaverAnswered, this, &ScreenKeeper::onScreenSaverAnswered,
            Qt::UniqueConnection);
        // Told once per sign-in: the request is not repeated while it is held.
        inhibitor->hold(QStringLiteral("Staff are signed in: new orders must be seen"));
        return;
    }
    inhibitor->release();
    _area->remove(NOTICE_KEY);
}

void ScreenKeeper::onScreenSaverAnswered(bool inhibited)
{
    // The connection outlasts release(), so an answer can still come after sign-out and must not
    // bring the notice back.
    if (_signedIn && !inhibited && !RuntimeInfo::isKioskSession())
        _area->show(NOTICE_KEY, tr(MAY_TURN_OFF_TEXT), StatusAreaPresenter::Level::Warning);
}
