#pragma once

#include <QString>
#include <memory>

// Plays the embedded new-order alert. One player is reused for every play, so repeated
// alerts never pile up players (with no audio server, Qt's sound effect reports itself
// playing forever). Without an audio output a play does nothing and says so once.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play() = 0;

    static SoundPlayer *instance();
    // Installs `player` (not owned); nullptr restores the real one.
    static void setInstance(SoundPlayer *player);
};

class EffectSoundPlayer : public SoundPlayer
{
public:
    static inline const QString CLIP = QStringLiteral("qrc:/sounds/new-order.wav");

    EffectSoundPlayer();
    ~EffectSoundPlayer() override;
    void play() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};

// Counts plays; for tests.
class CountingSoundPlayer : public SoundPlayer
{
public:
    void play() override { ++plays; }
    int plays = 0;
};
