#include "EffectSoundPlayer.h"

#include <QAudio>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {
// The client's platform category under the same name: the plugin does not link the
// client's logic library, where that category lives.
Q_LOGGING_CATEGORY(lcSound, "corvella.platform", QtInfoMsg)
} // namespace

struct EffectSoundPlayer::Impl
{
    EffectSoundPlayer::OutputCheck hasAudioOutput;
    // Owned by the application object, so that it goes with the application and never
    // outlives the multimedia backend (the real player is a static that is destroyed
    // after the application).
    QPointer<QSoundEffect> effect;
    // Tell of outputs that come and go; owned by the application object like the effect.
    QPointer<QMediaDevices> devices;
    QPointer<QTimer> outputCheck;
    QAudioDevice lastDefault;
    bool lastHadOutput = false;
    qreal volume = 1.0;
    bool warned = false;
};

// Qt 6.4's PulseAudio backend keeps its list of outputs current but never emits
// audioOutputsChanged (fixed in a later Qt), so the outputs are also looked at every few
// seconds and before each play.
constexpr int OUTPUT_CHECK_INTERVAL_MS = 2000;

EffectSoundPlayer::EffectSoundPlayer(OutputCheck hasAudioOutput)
    : _d(new Impl)
{
    _d->hasAudioOutput = hasAudioOutput
        ? std::move(hasAudioOutput)
        : OutputCheck([] { return !QMediaDevices::audioOutputs().isEmpty(); });
    _d->lastDefault = QMediaDevices::defaultAudioOutput();
    _d->lastHadOutput = hasOutput();
    if (QCoreApplication *app = QCoreApplication::instance()) {
        _d->devices = new QMediaDevices(app);
        QObject::connect(
            _d->devices, &QMediaDevices::audioOutputsChanged, _d->devices, [this] { followDefaultOutput(); });
        _d->outputCheck = new QTimer(app);
        QObject::connect(
            _d->outputCheck, &QTimer::timeout, _d->outputCheck, [this] { followDefaultOutput(); });
        _d->outputCheck->start(OUTPUT_CHECK_INTERVAL_MS);
    }
}

void EffectSoundPlayer::followDefaultOutput()
{
    const QAudioDevice current = QMediaDevices::defaultAudioOutput();
    // Qt 6.4's sound effect opens its output once, when the clip has loaded, and never uses
    // a device set later: an effect on an output that is no longer the default goes, and
    // the next play makes one on the new default. Not while it loads: the sample cache
    // would be left with a request for an effect that is gone.
    if (_d->effect && _d->effect->audioDevice().id() != current.id()
        && _d->effect->status() != QSoundEffect::Loading) {
        _d->effect->stop();
        delete _d->effect.data();
    }
    const bool output = hasOutput();
    if (current.id() == _d->lastDefault.id() && output == _d->lastHadOutput)
        return;
    _d->lastDefault = current;
    _d->lastHadOutput = output;
    if (output)
        qCInfo(lcSound).noquote() << "The new-order alert plays on" << current.description();
    announceOutputsChanged();
}

EffectSoundPlayer::~EffectSoundPlayer()
{
    if (_d->effect && !_d->effect->parent())
        delete _d->effect.data();
    delete _d->outputCheck.data();
    delete _d->devices.data();
}

QSoundEffect *EffectSoundPlayer::effect() const
{
    return _d->effect.data();
}

bool EffectSoundPlayer::hasOutput() const
{
    return _d->hasAudioOutput();
}

void EffectSoundPlayer::play()
{
    if (!hasOutput()) {
        if (!_d->warned)
            qCWarning(lcSound).noquote() << NO_OUTPUT_MESSAGE;
        _d->warned = true;
        return;
    }
    followDefaultOutput();
    if (!_d->effect) {
        _d->effect = new QSoundEffect(QMediaDevices::defaultAudioOutput(), QCoreApplication::instance());
        _d->effect->setSource(QUrl(CLIP));
    }
    _d->effect->setVolume(_d->volume);
    // Restart rather than stack: the clip is shorter than any alert interval, and a
    // player that never reports its end (no audio server) is reused, not replaced.
    _d->effect->stop();
    _d->effect->play();
}

void EffectSoundPlayer::setVolume(int percent)
{
    // The slider's steps sound even to the ear: loudness is heard on a logarithmic scale.
    _d->volume = QAudio::convertVolume(
        qBound(0, percent, 100) / 100.0, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale);
}
