/*
 * Lets a second start reach the client already running on the same settings folder, through a
 * local socket whose name both sides derive from the folder. The running side calls listen() once
 * it holds the folder's lock, and onConnection() then serves each connection for a single line.
 * The starting side calls askToShow(), which blocks while it connects, sends the request and waits
 * for the confirming line. The confirmation leaves after showRequested() has been emitted.
 */
#include "InstanceChannel.h"

#include "Logging.h"
#include "Timer.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

const QByteArray SHOW_REQUEST = QByteArrayLiteral("show\n");
const QByteArray SHOW_DONE = QByteArrayLiteral("shown\n");

} // namespace

InstanceChannel::InstanceChannel(const QString &settingsFolder, QObject *parent)
    : QObject(parent)
    , _name(serverName(settingsFolder))
{
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::serverName(const QString &settingsFolder)
{
    QFileInfo info(settingsFolder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist, so the cleaned absolute path
    // stands in; where the folder exists, symbolic links and ".." resolve to one name.
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex();
    // The prefix is 16 characters and the digest is cut to 24, so the name has 40 characters
    // however long the folder's path is.
    return QStringLiteral("corvella-vendor-") + QString::fromLatin1(digest.left(24));
}

bool InstanceChannel::listen()
{
    // A repeated call makes no second attempt and reports how the first one stands.
    if (_server)
        return _server->isListening();
    _server = new QLocalServer(this);
    // Only the current user may ask this client anything.
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(_server, &QLocalServer::newConnection, this, &InstanceChannel::onConnection);
    // The caller holds the folder's lock, so a socket of that name is a dead client's.
    QLocalServer::removeServer(_name);
    if (!_server->listen(_name)) {
        qCWarning(lcPlatform).noquote()
            << "Cannot listen for a second start on this settings folder:" << _server->errorString();
        return false;
    }
    return true;
}

void InstanceChannel::onConnection()
{
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        // Whatever connects (any program of this user's) gets a few kilobytes and a few
        // seconds: neither a line that never ends nor a silent connection is kept.
        socket->setReadBufferSize(MAX_REQUEST_BYTES);
        Timer *deadline = Scheduler::instance()->createTimer(CONNECTION_TIMEOUT_MS, 1, socket);
        connect(deadline, &Timer::timerComplete, socket, [socket] {
            qCWarning(lcPlatform) << "A connection to the instance socket said nothing in time; dropped";
            socket->abort();
            socket->deleteLater();
        });
        deadline->start();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, deadline] {
            // A line may come in pieces: "sho" waits for more, while 4096 bytes without a line end
            // fill the read buffer and leave no room for one.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() < MAX_REQUEST_BYTES)
                    return;
                qCWarning(lcPlatform) << "A connection to the instance socket sent"
                                      << socket->bytesAvailable() << "bytes without a line; dropped";
                deadline->stop();
                socket->abort();
                socket->deleteLater();
                return;
            }
            deadline->stop();
            // A line longer than 64 bytes comes back cut, matches nothing and is closed without an
            // answer.
            if (socket->readLine(64) == SHOW_REQUEST) {
                qCInfo(lcPlatform) << "A second start on this settings folder: bringing the window forward";
                emit showRequested();
                socket->write(SHOW_DONE);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool InstanceChannel::askToShow(const QString &settingsFolder, int timeoutMs)
{
    // The running client may have taken the lock a moment ago and not be listening yet.
    QLocalSocket socket;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        socket.connectToServer(serverName(settingsFolder));
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        // A refused connection fails at once, so the pause keeps the retries from spinning until
        // the deadline.
        QThread::msleep(100);
    }
    socket.write(SHOW_REQUEST);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(64) == SHOW_DONE;
}
