// The desktop's screensaver (org.freedesktop.ScreenSaver on the session bus) and logind's
// inhibitor manager (org.freedesktop.login1 on the bus that DBUS_SYSTEM_BUS_ADDRESS names),
// as small stand-ins that report on standard output what a client asked of them:
//   ready                           both names are taken (--no-screensaver: logind only)
//   inhibit COOKIE SENDER           the screensaver was asked to keep the screen on
//   uninhibit COOKIE                ... and let go
//   gone COOKIE                     the holder of COOKIE left the bus without letting go
//   idle-lock WHAT MODE             logind handed out an inhibitor descriptor
//   idle-released                   every copy of that descriptor was closed

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QHash>
#include <QSocketNotifier>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

class ScreenSaverStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit ScreenSaverStandIn(const QDBusConnection &bus)
        : _watcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration)
    {
        connect(&_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &name) {
            for (auto it = _holders.begin(); it != _holders.end();) {
                if (it.value() == name) {
                    say(QStringLiteral("gone %1").arg(it.key()));
                    it = _holders.erase(it);
                } else {
                    ++it;
                }
            }
        });
    }

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        Q_UNUSED(application)
        Q_UNUSED(reason)
        const uint cookie = ++_lastCookie;
        const QString sender = message().service();
        _holders.insert(cookie, sender);
        _watcher.addWatchedService(sender);
        say(QStringLiteral("inhibit %1 %2").arg(cookie).arg(sender));
        return cookie;
    }
    void UnInhibit(uint cookie)
    {
        if (_holders.remove(cookie))
            say(QStringLiteral("uninhibit %1").arg(cookie));
    }

private:
    QDBusServiceWatcher _watcher;
    QHash<uint, QString> _holders;
    uint _lastCookie = 100;
};

class LogindStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public slots:
    QDBusUnixFileDescriptor Inhibit(
        const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        Q_UNUSED(who)
        Q_UNUSED(why)
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            qFatal("no pipe");
        // The read end sees the end of the file once every copy of the write end is closed.
        auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [notifier, fd = ends[0]] {
            char byte;
            if (::read(fd, &byte, 1) <= 0) {
                notifier->setEnabled(false);
                ::close(fd);
                say(QStringLiteral("idle-released"));
            }
        });
        const QDBusUnixFileDescriptor handedOut(ends[1]); // a copy
        ::close(ends[1]);
        say(QStringLiteral("idle-lock %1 %2").arg(what, mode));
        return handedOut;
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool screenSaver = !app.arguments().contains(QStringLiteral("--no-screensaver"));
    QDBusConnection session = QDBusConnection::sessionBus();
    QDBusConnection system = QDBusConnection::systemBus();
    ScreenSaverStandIn saver(session);
    LogindStandIn logind;
    if (screenSaver
        && (!session.registerObject(
                QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots)
            || !session.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))))
        qFatal("cannot stand in for the screensaver: %s", qPrintable(session.lastError().message()));
    if (!system.registerObject(
            QStringLiteral("/org/freedesktop/login1"), &logind, QDBusConnection::ExportAllSlots)
        || !system.registerService(QStringLiteral("org.freedesktop.login1")))
        qFatal("cannot stand in for logind: %s", qPrintable(system.lastError().message()));
    say(QStringLiteral("ready"));
    return app.exec();
}

#include "screen_standins.moc"
