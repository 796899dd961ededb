#pragma once

#include "ScreenInhibitor.h"

#include <QDBusUnixFileDescriptor>

// The screen kept on through the desktop's own services: the screensaver
// (org.freedesktop.ScreenSaver on the session bus) is asked not to blank or lock, and logind
// (on the system bus) not to take its idle action, through an "idle" inhibitor whose file
// descriptor is the lock: it holds while the descriptor is open. Released at `release()`,
// when the application quits and, should the process die, by the buses themselves (the
// screensaver sees the caller leave, the kernel closes the descriptor).
class DBusScreenInhibitor : public ScreenInhibitor
{
    Q_OBJECT
public:
    explicit DBusScreenInhibitor(QObject *parent = nullptr);
    ~DBusScreenInhibitor() override;

    void hold(const QString &reason) override;
    void release() override;

private:
    void releaseScreenSaver(bool waitForIt);
    void releaseAll(bool waitForIt);

    bool _holding = false;
    quint64 _generation = 0; // answers to a hold that was released since are given back
    uint _cookie = 0;
    bool _hasCookie = false;
    QDBusUnixFileDescriptor _idleLock;
};
