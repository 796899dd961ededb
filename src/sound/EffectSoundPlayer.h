#pragma once

#include "SoundPlayer.h"

#include <functional>
#include <memory>

class QSoundEffect;

// The real new-order alert over Qt Multimedia. One player is reused for every play, so
// repeated alerts never pile up players (with no audio server, Qt's sound effect reports
// itself playing forever). Without an audio output a play does nothing and says so once.
// It plays on the system's default output and follows it when outputs come and go: Qt's
// sound effect keeps the device it was made with, so a speaker plugged in after start
// would otherwise stay silent until a restart.
class EffectSoundPlayer : public SoundPlayer
{
public:
    static inline const QString CLIP = QStringLiteral("qrc:/sounds/new-order.wav");

    // Whether an audio output exists now; by default asks Qt Multimedia at every play, so
    // an output plugged in later is used.
    using OutputCheck = std::function<bool()>;

    explicit EffectSoundPlayer(OutputCheck hasAudioOutput = {});
    ~EffectSoundPlayer() override;
    void play() override;
    void setVolume(int percent) override;
    bool hasOutput() const override;

    // The one sound effect that every play reuses; none before the first audible play.
    QSoundEffect *effect() const;

private:
    void followDefaultOutput();

    struct Impl;
    std::unique_ptr<Impl> _d;
};
