/*
 * Keeps the screen on by placing two independent requests over D-Bus, one with the screensaver and
 * one with logind, and takes both back on release, at quit or on destruction. The requests are
 * asynchronous, so an answer can arrive after its hold has ended. A generation number, raised at
 * each hold and each release that takes effect, tells such late answers from current ones. Either
 * service may refuse without affecting the other.
 */
#include "DBusScreenInhibitor.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString SCREENSAVER_SERVICE = QStringLiteral("org.freedesktop.ScreenSaver");
const QString SCREENSAVER_PATH = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString LOGIND_SERVICE = QStringLiteral("org.freedesktop.login1");
const QString LOGIND_PATH = QStringLiteral("/org/freedesktop/login1");
// logind's interface has a name of its own, while the screensaver's interface is called the same
// as its service.
const QString LOGIND_MANAGER = QStringLiteral("org.freedesktop.login1.Manager");
// A service that takes longer than this has not answered for staff either.
constexpr int CALL_TIMEOUT_MS = 5000;
// At exit the release waits this long at most: the bus tells the screensaver anyway once
// the process is gone.
constexpr int EXIT_TIMEOUT_MS = 1000;

// Only builds the message, so that each caller decides whether to wait for the answer. The cookie
// must stay a uint, the type the screensaver's method takes.
QDBusMessage unInhibit(uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        SCREENSAVER_SERVICE, SCREENSAVER_PATH, SCREENSAVER_SERVICE, QStringLiteral("UnInhibit"));
    call << cookie;
    return call;
}

} // namespace

DBusScreenInhibitor::DBusScreenInhibitor(QObject *parent)
    : ScreenInhibitor(parent)
{
    // At quit the event loop is still there; in the destructor it may not be.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { releaseAll(true); });
}

// Covers an object destroyed before the application quits. After aboutToQuit has released
// everything, _holding is false and this does nothing.
DBusScreenInhibitor::~DBusScreenInhibitor()
{
    releaseAll(true);
}

// Returns before either service has answered. A second call while holding is ignored, so the first
// reason stays in force.
void DBusScreenInhibitor::hold(const QString &reason)
{
    if (_holding)
        return;
    _holding = true;
    // With hold, release, hold the number goes 1, 2, 3. A late answer to the first hold carries 1
    // and is recognised as old, although _holding is true again.
    const quint64 generation = ++_generation;
    const QString application = QCoreApplication::applicationName();

    QDBusMessage inhibit = QDBusMessage::createMethodCall(
        SCREENSAVER_SERVICE, SCREENSAVER_PATH, SCREENSAVER_SERVICE, QStringLiteral("Inhibit"));
    inhibit << application << reason;
    auto *screenSaver = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(inhibit, CALL_TIMEOUT_MS), this);
    connect(screenSaver, &QDBusPendingCallWatcher::finished, this,
        [this, generation](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) {
                qCInfo(lcPlatform).noquote()
                    << "No screensaver took the request to keep the screen on:" << reply.error().message();
                // A refusal of an earlier hold must not be reported as the answer to the current
                // one.
                if (generation == _generation && _holding)
                    emit screenSaverAnswered(false);
                return;
            }
            if (generation != _generation || !_holding) {
                // This cookie was never stored, so no later release could give it back and the
                // screensaver would go on holding the screen.
                QDBusConnection::sessionBus().call(unInhibit(reply.value()), QDBus::NoBlock);
                return;
            }
            _cookie = reply.value();
            _hasCookie = true;
            qCInfo(lcPlatform) << "The screensaver keeps the screen on";
            emit screenSaverAnswered(true);
        });

    QDBusMessage idle = QDBusMessage::createMethodCall(
        LOGIND_SERVICE, LOGIND_PATH, LOGIND_MANAGER, QStringLiteral("Inhibit"));
    // In logind's order: what to inhibit, who asks, why, and the mode; "block" forbids the idle
    // action outright instead of delaying it.
    idle << QStringLiteral("idle") << application << reason << QStringLiteral("block");
    auto *logind
        = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(idle, CALL_TIMEOUT_MS), this);
    connect(logind, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        if (reply.isError()) {
            qCInfo(lcPlatform).noquote() << "logind took no idle lock:" << reply.error().message();
            return;
        }
        // A lock that came after its release is dropped with the reply, which closes it.
        if (generation != _generation || !_holding)
            return;
        // The member keeps the descriptor open after the watcher and its reply are deleted;
        // without it the lock would end at once.
        _idleLock = reply.value();
        qCInfo(lcPlatform) << "logind holds the idle lock";
    });
}

void DBusScreenInhibitor::release()
{
    releaseAll(false);
}

void DBusScreenInhibitor::releaseAll(bool waitForIt)
{
    if (!_holding)
        return;
    // The state changes before anything is sent, so that answers still on their way count as late.
    _holding = false;
    ++_generation;
    releaseScreenSaver(waitForIt);
    if (_idleLock.isValid()) {
        // Assigning an empty descriptor lets go of the open one, and closing it is what ends the
        // lock; logind needs no call.
        _idleLock = QDBusUnixFileDescriptor();
        qCInfo(lcPlatform) << "Idle lock released";
    }
}

void DBusScreenInhibitor::releaseScreenSaver(bool waitForIt)
{
    // No cookie means the request was refused or is still unanswered; in the second case the
    // handler in hold() gives the cookie back. A separate flag is used so that a cookie of 0
    // counts as well.
    if (!_hasCookie)
        return;
    _hasCookie = false;
    // The timeout matters only when blocking; without waiting, the message is just sent.
    QDBusConnection::sessionBus().call(
        unInhibit(_cookie), waitForIt ? QDBus::Block : QDBus::NoBlock, EXIT_TIMEOUT_MS);
    qCInfo(lcPlatform) << "The screensaver may blank the screen again";
}
