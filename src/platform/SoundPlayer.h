#pragma once

#include <QString>
#include <functional>
#include <memory>

class QSoundEffect;

// Plays the embedded new-order alert. One player is reused for every play, so repeated
// alerts never pile up players (with no audio server, Qt's sound effect reports itself
// playing forever). Without an audio output a play does nothing and says so once.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play() = 0;
    // Whether a play can be heard: the machine has an audio output now.
    virtual bool hasOutput() const = 0;

    static SoundPlayer *instance();
    // Installs `player` (not owned); nullptr restores the real one.
    static void setInstance(SoundPlayer *player);
};

class EffectSoundPlayer : public SoundPlayer
{
public:
    static inline const QString CLIP = QStringLiteral("qrc:/sounds/new-order.wav");
    static inline const QString NO_OUTPUT_MESSAGE
        = QStringLiteral("No audio output: the new-order alert is silent.");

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
