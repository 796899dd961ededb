#include "NewOrderAlert.h"

#include "SoundPlayer.h"
#include "Timer.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QLocale>
#include <QPointer>

NewOrderAlert::NewOrderAlert(StatusAreaPresenter *area, VendorSettings *settings, QObject *parent)
    : QObject(parent)
    , _area(area)
    , _settings(settings)
    , _timer(Scheduler::instance()->createTimer(period(), 0, this))
{
    connect(_timer, &Timer::timer, this, &NewOrderAlert::onTick);
    // A period picked on the settings screen shows at once, not at the next alert.
    auto follow = [this] {
        if (_signedIn)
            showState();
    };
    connect(_settings, &VendorSettings::orderSoundIntervalChanged, this, follow);
    connect(_settings, &VendorSettings::alertVolumeChanged, this, follow);
}

NewOrderAlert::~NewOrderAlert()
{
    if (_signedIn)
        SoundPlayer::instance()->setOutputsChangedHandler({});
}

QString NewOrderAlert::periodText(qint64 periodMs)
{
    return tr("alert every %1 s").arg(QLocale().toString(double(periodMs) / 1000.0));
}

void NewOrderAlert::newOrdersWaiting()
{
    if (_timer->running())
        return;
    playOnce();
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
    // Asked here, not at construction: the real player is loaded after the first frame.
    QPointer<NewOrderAlert> self(this);
    SoundPlayer::instance()->setOutputsChangedHandler([self] {
        if (self && self->_signedIn)
            self->showState();
    });
    showState();
}

void NewOrderAlert::signedOut()
{
    if (_signedIn)
        SoundPlayer::instance()->setOutputsChangedHandler({});
    _signedIn = false;
    stop();
    _area->remove(NOTICE_KEY);
}

void NewOrderAlert::playOnce()
{
    SoundPlayer *player = SoundPlayer::instance();
    // At 0 % nothing is heard; the status area says it is muted instead.
    if (_settings->alertVolume() > 0) {
        player->setVolume(_settings->alertVolume());
        player->play();
    }
    // An output may have come or gone since the last play.
    if (_signedIn)
        showState();
}

void NewOrderAlert::onTick()
{
    playOnce();
    // A period changed on the settings screen applies from the next interval on.
    _timer->setDelay(period());
}

// Muted comes first: at 0 % no speaker would help, and raising the volume is what mends it.
void NewOrderAlert::showState()
{
    using Level = StatusAreaPresenter::Level;
    using Lead = StatusAreaPresenter::Lead;
    if (_settings->alertVolume() == 0)
        _area->show(NOTICE_KEY, tr(MUTED_TEXT), Level::Warning, false, Lead::Settings);
    else if (!SoundPlayer::instance()->hasOutput())
        _area->show(NOTICE_KEY, tr(NO_SOUND_TEXT), Level::Warning, false, Lead::Settings);
    else
        _area->show(NOTICE_KEY, periodText(period()), Level::Info);
}
