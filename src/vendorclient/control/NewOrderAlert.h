#pragma once

#include <QObject>
#include <QString>

class StatusAreaPresenter;
class Timer;
class VendorSettings;

// The repeating sound while new orders wait: it sounds at once when the first new order
// arrives and then every `orderSoundInterval`, at `alertVolume`, until none waits. While
// staff are signed in the status area says how often it repeats, or why it cannot be heard
// (muted, or no sound output), and such a warning leads to the sound settings.
class NewOrderAlert : public QObject
{
    Q_OBJECT
public:
    // The shortest sound period: the settings screen offers whole seconds, and a stored
    // period of 0 (a damaged settings file) would restart the clip without pause.
    static constexpr int MIN_ORDER_SOUND_INTERVAL = 1000;
    static inline const QString NOTICE_KEY = QStringLiteral("alert");
    // Shown in the language in use (tr() when shown).
    static constexpr const char *NO_SOUND_TEXT
        = QT_TRANSLATE_NOOP("NewOrderAlert", "No sound output: connect a speaker or check the volume");
    static constexpr const char *MUTED_TEXT = QT_TRANSLATE_NOOP("NewOrderAlert", "Alert muted");

    NewOrderAlert(StatusAreaPresenter *area, VendorSettings *settings, QObject *parent = nullptr);
    ~NewOrderAlert() override;

    static QString periodText(qint64 periodMs);

    // New orders wait: sounds at once and repeats, unless it repeats already.
    void newOrdersWaiting();
    void stop();
    bool running() const;
    Timer *timer() const { return _timer; }
    // The period the sound repeats at, as the settings give it now.
    qint64 period() const;
    // Sounds once, as a new order would, for staff to hear how loud it is.
    void playOnce();

    void signedIn();
    void signedOut();

private:
    void onTick();
    void showState();

    StatusAreaPresenter *_area;
    VendorSettings *_settings;
    Timer *_timer;
    bool _signedIn = false;
};
