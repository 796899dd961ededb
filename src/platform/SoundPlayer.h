#pragma once

#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

// Plays the embedded new-order alert. The real player lives in a plugin (src/sound) that
// `loadBackend` loads once the first frame is on screen, so Qt Multimedia stays out of the
// client's start-up and is ready before any order can arrive. Until then, or when the
// plugin cannot be loaded, the alert has no output: a play does nothing and says so once.
class SoundPlayer
{
public:
    static inline const QString NO_OUTPUT_MESSAGE
        = QStringLiteral("No audio output: the new-order alert is silent.");

    virtual ~SoundPlayer() = default;
    virtual void play() = 0;
    // The loudness of the plays that follow, in percent of the clip as recorded (0 to 100).
    virtual void setVolume(int percent) = 0;
    // Whether a play can be heard: the machine has an audio output now.
    virtual bool hasOutput() const = 0;
    // `handler` hears when the machine's audio outputs change (a speaker plugged in or
    // out), so that what is shown of the alert follows at once rather than at its next
    // play. One handler; an empty one stops it.
    void setOutputsChangedHandler(std::function<void()> handler) { _outputsChanged = std::move(handler); }

    static SoundPlayer *instance();
    // Installs `player` (not owned); nullptr restores the real one.
    static void setInstance(SoundPlayer *player);
    // Loads the sound plugin from `folder` and makes its player the real one. False, with
    // the reason logged, when it cannot be loaded.
    static bool loadBackend(const QString &folder);

protected:
    void announceOutputsChanged() const
    {
        if (_outputsChanged)
            _outputsChanged();
    }

private:
    std::function<void()> _outputsChanged;
};

// What the sound plugin offers.
class SoundPlayerFactory
{
public:
    virtual ~SoundPlayerFactory() = default;
    virtual std::unique_ptr<SoundPlayer> createPlayer() = 0;
};
#define CORVELLA_SOUND_PLAYER_FACTORY_IID "com.corvella.vendor.SoundPlayerFactory/1.0"
Q_DECLARE_INTERFACE(SoundPlayerFactory, CORVELLA_SOUND_PLAYER_FACTORY_IID)
