#include "NewOrderAlert.h"

#include "SoundPlayer.h"
#include "Timer.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QLocale>

NewOrderAlert::NewOrderAlert(StatusAreaPresenter *area, VendorSettings *settings, QObject *parent)
    : QObject(parent)
    , _area(area)
    , _settings(settings)
    , _timer(Scheduler::instance()->createTimer(period(), 0, this))
{
    connect(_timer, &Timer::timer, this, &NewOrderAlert::onTick);
    // A period picked on the settings screen shows at once, not at the next alert.
    connect(_settings, &VendorSettings::orderSoundIntervalChanged, this, [this] {
        if (_signedIn)
            showState();
    });
}

QString NewOrderAlert::periodText(qint64 periodMs)
{
    return tr("alert every %1 s").arg(QLocale().toString(double(periodMs) / 1000.0));
}

void NewOrderAlert::newOrdersWaiting()
{
    if (_timer->running())
        return;
    play();
    _timer->setDelay(period());
    _timer->reset();
    _timer->start();
}

void NewOrderAlert::stop()
{
    if (_timer->running())
        _timer->stop();
}

bool NewOrderAlert::running() const
{
    return _timer->running();
}

qint64 NewOrderAlert::period() const
{
    return qMax(_settings->orderSoundInterval(), MIN_ORDER_SOUND_INTERVAL);
}

void NewOrderAlert::signedIn()
{
    _signedIn = true;
    showState();
}

void NewOrderAlert::signedOut()
{
    _signedIn = false;
    stop();
    _area->remove(NOTICE_KEY);
}

void NewOrderAlert::play()
{
    SoundPlayer::instance()->play();
    // An output may have come or gone since the last play.
    if (_signedIn)
        showState();
}

void NewOrderAlert::onTick()
{
    play();
    // A period changed on the settings screen applies from the next interval on.
    _timer->setDelay(period());
}

void NewOrderAlert::showState()
{
    if (SoundPlayer::instance()->hasOutput())
        _area->show(NOTICE_KEY, periodText(period()), StatusAreaPresenter::Level::Info);
    else
        _area->show(NOTICE_KEY, tr(NO_SOUND_TEXT), StatusAreaPresenter::Level::Warning);
}
