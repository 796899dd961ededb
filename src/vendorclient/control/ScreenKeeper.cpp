#include "ScreenKeeper.h"

#include "RuntimeInfo.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

ScreenKeeper::ScreenKeeper(StatusAreaPresenter *area, VendorSettings *settings, QObject *parent)
    : QObject(parent)
    , _area(area)
    , _settings(settings)
{
    connect(&_inhibitor, &ScreenInhibitor::screenSaverAnswered, this, [this](bool inhibited) {
        if (!inhibited && !RuntimeInfo::isKioskSession())
            _area->show(NOTICE_KEY, tr(MAY_TURN_OFF_TEXT), StatusAreaPresenter::Level::Warning);
    });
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
    if (_signedIn && _settings->keepScreenOn()) {
        // Told once per sign-in: the request is not repeated while it is held.
        _inhibitor.hold(QStringLiteral("Staff are signed in: new orders must be seen"));
        return;
    }
    _inhibitor.release();
    _area->remove(NOTICE_KEY);
}
