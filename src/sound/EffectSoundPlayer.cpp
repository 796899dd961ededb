#include "EffectSoundPlayer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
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
    bool warned = false;
};

EffectSoundPlayer::EffectSoundPlayer(OutputCheck hasAudioOutput)
    : _d(new Impl)
{
    _d->hasAudioOutput = hasAudioOutput
        ? std::move(hasAudioOutput)
        : OutputCheck([] { return !QMediaDevices::audioOutputs().isEmpty(); });
}

EffectSoundPlayer::~EffectSoundPlayer()
{
    if (_d->effect && !_d->effect->parent())
        delete _d->effect.data();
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
    if (!_d->effect) {
        _d->effect = new QSoundEffect(QCoreApplication::instance());
        _d->effect->setSource(QUrl(CLIP));
    }
    // Restart rather than stack: the clip is shorter than any alert interval, and a
    // player that never reports its end (no audio server) is reused, not replaced.
    _d->effect->stop();
    _d->effect->play();
}
