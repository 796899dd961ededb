// The sound plugin: hands the client its real player. Loaded by SoundPlayer::loadBackend.
#include "EffectSoundPlayer.h"

#include <QObject>

class SoundBackendPlugin : public QObject, public SoundPlayerFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CORVELLA_SOUND_PLAYER_FACTORY_IID)
    Q_INTERFACES(SoundPlayerFactory)
public:
    std::unique_ptr<SoundPlayer> createPlayer() override { return std::make_unique<EffectSoundPlayer>(); }
};

#include "SoundBackendPlugin.moc"
