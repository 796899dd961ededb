#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QDebug>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {
SoundPlayer *g_installed = nullptr;
}

struct EffectSoundPlayer::Impl
{
    std::unique_ptr<QSoundEffect> effect;
    bool warned = false;
};

EffectSoundPlayer::EffectSoundPlayer() : _d(new Impl) {}

EffectSoundPlayer::~EffectSoundPlayer() = default;

void EffectSoundPlayer::play()
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        if (!_d->warned)
            qDebug().noquote() << "No audio output: the new-order alert is silent.";
        _d->warned = true;
        return;
    }
    if (!_d->effect) {
        _d->effect = std::make_unique<QSoundEffect>();
        _d->effect->setSource(QUrl(CLIP));
    }
    // Restart rather than stack: the clip is shorter than any alert interval.
    _d->effect->stop();
    _d->effect->play();
}

SoundPlayer *SoundPlayer::instance()
{
    if (!g_installed) {
        static EffectSoundPlayer real;
        return &real;
    }
    return g_installed;
}

void SoundPlayer::setInstance(SoundPlayer *player)
{
    g_installed = player;
}
