#pragma once

#include <QObject>
#include <QString>

// Keeps the screen on and the machine awake while held, for as long as staff must see new
// orders arrive. The real one asks the desktop over D-Bus (DBusScreenInhibitor); tests
// install their own.
class ScreenInhibitor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks for the screen to stay on; the answer comes later (`screenSaverAnswered`).
    // Holding already: nothing.
    virtual void hold(const QString &reason) = 0;
    virtual void release() = 0;

    static ScreenInhibitor *instance();
    // Installs `inhibitor` (not owned); nullptr restores the real one.
    static void setInstance(ScreenInhibitor *inhibitor);

signals:
    // The answer to `hold`: false when no screensaver service took the request.
    void screenSaverAnswered(bool inhibited);
};
