#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

// Keeps the screen on and the machine awake while held: the desktop's screensaver
// (org.freedesktop.ScreenSaver on the session bus) is asked not to blank or lock, and logind
// (on the system bus) not to take its idle action, through an "idle" inhibitor whose file
// descriptor is the lock: it holds while the descriptor is open. Released at `release()`,
// when the application quits and, should the process die, by the buses themselves (the
// screensaver sees the caller leave, the kernel closes the descriptor).
class ScreenInhibitor : public QObject
{
    Q_OBJECT
public:
    explicit ScreenInhibitor(QObject *parent = nullptr);
    ~ScreenInhibitor() override;

    // Asks both services; answers come later (`screenSaverAnswered`). Holding already: nothing.
    void hold(const QString &reason);
    void release();
    bool isHeld() const { return _holding; }

signals:
    // The screensaver's answer to `hold`: false when no screensaver service took the request.
    void screenSaverAnswered(bool inhibited);

private:
    void releaseScreenSaver(bool waitForIt);
    void releaseAll(bool waitForIt);

    bool _holding = false;
    quint64 _generation = 0; // answers to a hold that was released since are given back
    uint _cookie = 0;
    bool _hasCookie = false;
    QDBusUnixFileDescriptor _idleLock;
};
