/*
 * Keeps two keyed entries in the status area, for the alert sound and for a closed outlet, and
 * shows them only between signedIn() and signedOut(). Every trigger for the alert entry ends in
 * showAlertState(), which looks at the sound output afresh.
 */
#include "ServiceStatusNotices.h"

#include "SoundPlayer.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QLocale>

ServiceStatusNotices::ServiceStatusNotices(
    StatusAreaPresenter *area, VendorSettings *settings, std::function<qint64()> alertPeriod, QObject *parent)
    : QObject(parent)
    , _area(area)
    , _alertPeriod(std::move(alertPeriod))
{
    // A period picked on the settings screen shows at once, not at the next alert.
    connect(settings, &VendorSettings::orderSoundIntervalChanged, this, [this] {
        if (_signedIn)
            showAlertState();
    });
}

QString ServiceStatusNotices::alertText(qint64 periodMs)
{
    // Dividing as double keeps part seconds: 1500 ms gives 1.5, written with the locale's decimal
    // sign, and 2000 ms gives 2.
    return tr("alert every %1 s").arg(QLocale().toString(double(periodMs) / 1000.0));
}

void ServiceStatusNotices::signedIn()
{
    _signedIn = true;
    showAlertState();
}

void ServiceStatusNotices::signedOut()
{
    // With the flag down, later triggers cannot put the removed entries back.
    _signedIn = false;
    _area->remove(ALERT_KEY);
    _area->remove(OUTLET_KEY);
}

void ServiceStatusNotices::alertPlayed()
{
    if (_signedIn)
        showAlertState();
}

void ServiceStatusNotices::outletStateReported(bool isOpen)
{
    if (!_signedIn)
        return;
    if (isOpen)
        _area->remove(OUTLET_KEY);
    else
        _area->show(OUTLET_KEY, tr(OUTLET_CLOSED_TEXT), StatusAreaPresenter::Level::Warning);
}

void ServiceStatusNotices::showAlertState()
{
    if (SoundPlayer::instance()->hasOutput())
        _area->show(ALERT_KEY, alertText(_alertPeriod()), StatusAreaPresenter::Level::Info);
    else
        _area->show(ALERT_KEY, tr(NO_SOUND_TEXT), StatusAreaPresenter::Level::Warning);
}
