#pragma once

#include <QObject>
#include <QString>

class StatusAreaPresenter;
class Timer;
class VendorSettings;

// The repeating sound while new orders wait: it sounds at once when the first new order
// arrives and then every `orderSoundInterval`, until none waits. While staff are signed in
// the status area says whether it can be heard and how often it repeats.
class NewOrderAlert : public QObject
{
    Q_OBJECT
public:
    // The shortest sound period: the settings screen offers whole seconds, and a stored
    // period of 0 (a damaged settings file) would restart the clip without pause.
    static constexpr int MIN_ORDER_SOUND_INTERVAL = 1000;
    static inline const QString NOTICE_KEY = QStringLiteral("alert");
    // Shown in the language in use (tr() when shown).
    static constexpr const char *NO_SOUND_TEXT = QT_TRANSLATE_NOOP("NewOrderAlert", "no sound output");

    NewOrderAlert(StatusAreaPresenter *area, VendorSettings *settings, QObject *parent = nullptr);

    static QString periodText(qint64 periodMs);

    // New orders wait: sounds at once and repeats, unless it repeats already.
    void newOrdersWaiting();
    void stop();
    bool running() const;
    Timer *timer() const { return _timer; }
    // The period the sound repeats at, as the settings give it now.
    qint64 period() const;

    void signedIn();
    void signedOut();

private:
    void play();
    void onTick();
    void showState();

    StatusAreaPresenter *_area;
    VendorSettings *_settings;
    Timer *_timer;
    bool _signedIn = false;
};
