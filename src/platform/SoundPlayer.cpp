/*
 * Chooses the player behind instance(): one set through setInstance() wins, then the plugin's,
 * then a silent one that logs a warning on its first play. The choice is made anew at each call,
 * so a pointer kept from before loadBackend() still leads to the silent player.
 */
#include "SoundPlayer.h"
#include "Logging.h"

#include <QDir>
#include <QPluginLoader>

namespace {

SoundPlayer *g_installed = nullptr;

// The player while no sound plugin is loaded.
class NoOutputSoundPlayer : public SoundPlayer
{
public:
    void play() override
    {
        if (!_warned)
            qCWarning(lcPlatform).noquote() << NO_OUTPUT_MESSAGE;
        _warned = true;
    }
    void setVolume(int) override { }
    bool hasOutput() const override { return false; }

private:
    bool _warned = false;
};

std::unique_ptr<SoundPlayer> &backend()
{
    static std::unique_ptr<SoundPlayer> player;
    return player;
}

} // namespace

SoundPlayer *SoundPlayer::instance()
{
    if (g_installed)
        return g_installed;
    if (backend())
        return backend().get();
    static NoOutputSoundPlayer silent;
    return &silent;
}

void SoundPlayer::setInstance(SoundPlayer *player)
{
    g_installed = player;
}

bool SoundPlayer::loadBackend(const QString &folder)
{
    if (backend())
        return true;
    // Never unloaded: its player lives until the process ends.
    QPluginLoader loader(QDir(folder).filePath(QStringLiteral("corvella-sound")));
    // The cast gives null both when the plugin did not load and when its root object lacks the
    // factory interface, so the one test below covers both.
    auto *factory = qobject_cast<SoundPlayerFactory *>(loader.instance());
    if (!factory) {
        qCWarning(lcPlatform).noquote()
            << "Sound plugin not loaded, the new-order alert is silent: " + loader.errorString();
        return false;
    }
    backend() = factory->createPlayer();
    return true;
}
