#include "EffectSoundPlayer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDebug>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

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

void EffectSoundPlayer::play()
{
    if (!_d->hasAudioOutput()) {
        if (!_d->warned)
            qDebug().noquote() << NO_OUTPUT_MESSAGE;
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
