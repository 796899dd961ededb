#pragma once

#include "SoundPlayer.h"

#include <functional>
#include <memory>

class QSoundEffect;

// The real new-order alert over Qt Multimedia. One player is reused for every play, so
// repeated alerts never pile up players (with no audio server, Qt's sound effect reports
// itself playing forever). Without an audio output a play does nothing and says so once.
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
    bool hasOutput() const override;

    // The one sound effect that every play reuses; none before the first audible play.
    QSoundEffect *effect() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};
