#include "EffectSoundPlayer.h"
#include "LogCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QSoundEffect>
#include <QTest>
#include <QtEndian>

// The new-order alert: the clip is compiled in, a machine without audio output stays
// silent and says so once, and repeated alerts reuse one player instead of piling them up.
class TestSoundPlayer : public QObject
{
    Q_OBJECT
private slots:
    void clipIsAShortWaveInTheResources();
    void withoutAudioOutputPlaysNothingAndLogsOnce();
    void repeatedPlaysReuseOnePlayer();
};

void TestSoundPlayer::clipIsAShortWaveInTheResources()
{
    QFile clip(QStringLiteral(":/sounds/new-order.wav"));
    QVERIFY(clip.open(QIODevice::ReadOnly));
    const QByteArray data = clip.readAll();
    QVERIFY(data.size() > 44);
    QCOMPARE(data.left(4), QByteArray("RIFF"));
    QCOMPARE(data.mid(8, 4), QByteArray("WAVE"));
    // Short enough to restart at every alert without cutting into the next one.
    const quint32 byteRate = qFromLittleEndian<quint32>(data.constData() + 28);
    QVERIFY(byteRate > 0);
    QVERIFY(double(data.size() - 44) / byteRate < 2.0);
    QCOMPARE(EffectSoundPlayer::CLIP, QStringLiteral("qrc:/sounds/new-order.wav"));
}

void TestSoundPlayer::withoutAudioOutputPlaysNothingAndLogsOnce()
{
    LogCapture log;
    EffectSoundPlayer player([] { return false; });
    for (int i = 0; i < 5; ++i)
        player.play();
    QCOMPARE(log.matching(EffectSoundPlayer::NO_OUTPUT_MESSAGE).size(), 1);
    QVERIFY(!player.effect());
    QCOMPARE(QCoreApplication::instance()->findChildren<QSoundEffect *>().size(), 0);
}

void TestSoundPlayer::repeatedPlaysReuseOnePlayer()
{
    // Forced "output present": on a machine without an audio server the effect then
    // reports itself playing for ever, the case that must not pile up players.
    bool output = true;
    EffectSoundPlayer player([&] { return output; });
    player.play();
    QSoundEffect *first = player.effect();
    QVERIFY(first);
    QCOMPARE(first->source(), QUrl(EffectSoundPlayer::CLIP));
    for (int i = 0; i < 50; ++i)
        player.play();
    QCOMPARE(player.effect(), first);
    QCOMPARE(QCoreApplication::instance()->findChildren<QSoundEffect *>().size(), 1);

    // The output goes away: silent, and still the one player.
    LogCapture log;
    output = false;
    player.play();
    player.play();
    QCOMPARE(log.matching(EffectSoundPlayer::NO_OUTPUT_MESSAGE).size(), 1);
    QCOMPARE(QCoreApplication::instance()->findChildren<QSoundEffect *>().size(), 1);

    // Qt loads the clip on a thread of its own; leaving while it still loads crashes in
    // Qt's sample cache at exit, so let it finish first.
    QTRY_VERIFY_WITH_TIMEOUT(first->status() != QSoundEffect::Loading, 10000);
}

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
