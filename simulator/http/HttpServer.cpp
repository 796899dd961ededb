#include "HttpServer.h"

#include <QSslSocket>
#include <QTimer>

// One accepted connection: buffers bytes, hands complete requests to the server's handler
// and writes the answers back in order.
class HttpConnection : public QObject
{
public:
    // The server owns the connection and the connection owns the socket, so deleting an owner also
    // deletes what is below it.
    HttpConnection(HttpServer *server, QTcpSocket *socket)
        : QObject(server)
        , m_server(server)
        , m_socket(socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { finish(); });
        // An error on a socket that is still connected does not end the connection; the
        // disconnected signal does that when the socket goes down.
        connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                finish();
        });
    }

    bool awaitsMoreBody() const { return m_awaitsBody; }
    void writeMore(const QByteArray &bytes)
    {
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->write(bytes);
    }

    // finish() is called here as well because abort() signals nothing on a socket that is already
    // unconnected.
    void drop()
    {
        m_socket->flush(); // an answer already written still goes out
        m_socket->abort();
        finish();
    }

private:
    void onReadyRead()
    {
        // A busy connection is not turned away here: its bytes are buffered and parsed once the
        // delayed answer is out.
        if (m_hung || m_closing)
            return; // a hung connection swallows whatever else arrives
        m_parser.feed(m_socket->readAll());
        processNext();
    }

    void processNext()
    {
        while (!m_busy && !m_hung && !m_closing) {
            HttpRequest req;
            const auto state = m_parser.next(req);
            if (state == HttpRequestParser::State::NeedMore)
                return;
            if (state == HttpRequestParser::State::Error) {
                HttpResponse r = HttpResponse::text(m_parser.errorStatus(), m_parser.errorText() + "\n");
                send(r, false);
                return;
            }
            req.peer = m_socket->peerAddress();
            const HttpAction action = m_server->m_handler
                ? m_server->m_handler(req)
                : HttpAction::respond(HttpResponse::text(500, "no handler\n"));
            // A handler closes the connection after its answer with "Connection: close".
            const bool keepAlive = !req.wantsClose()
                && action.response.header("Connection").compare("close", Qt::CaseInsensitive) != 0;
            switch (action.kind) {
            case HttpAction::Kind::Close:
                // Drop without a status line: the client sees a broken transfer.
                m_closing = true;
                m_socket->abort();
                finish();
                return;
            case HttpAction::Kind::Cut:
                // A status line and headers promising more body than follows, then a clean
                // close: the answer has begun, so HTTP clients report a broken transfer
                // instead of quietly sending the request again.
                m_closing = true;
                m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                "Content-Length: 4096\r\n\r\n{\"order\": [");
                m_socket->disconnectFromHost();
                return;
            case HttpAction::Kind::Hang:
                m_hung = true;
                return;
            case HttpAction::Kind::HeadersOnly: {
                HttpResponse head = action.response;
                head.body.clear();
                QByteArray bytes = head.serialize(true);
                // serialize() announced an empty body; announce the one that never comes.
                bytes.replace("Content-Length: 0\r\n",
                    "Content-Length: " + QByteArray::number(action.announcedBytes) + "\r\n");
                m_socket->write(bytes);
                m_hung = true;
                m_awaitsBody = true;
                return;
            }
            case HttpAction::Kind::Endless:
            case HttpAction::Kind::Stream:
            case HttpAction::Kind::Trickle:
                startHostileBody(action);
                return;
            case HttpAction::Kind::Respond:
                if (action.delayMs > 0) {
                    m_busy = true;
                    QTimer::singleShot(action.delayMs, this, [this, r = action.response, keepAlive] {
                        m_busy = false;
                        send(r, keepAlive);
                        processNext();
                    });
                    return;
                }
                send(action.response, keepAlive);
                break;
            }
        }
    }

    // Writes the head of a hostile answer and keeps feeding its body. The connection
    // serves nothing else after it.
    void startHostileBody(const HttpAction &action)
    {
        m_hung = true;
        HttpResponse head = action.response;
        head.body.clear();
        QByteArray bytes = head.serialize(false);
        m_left = action.announcedBytes;
        if (action.kind == HttpAction::Kind::Endless) {
            bytes.replace("Content-Length: 0\r\n", "Transfer-Encoding: chunked\r\n");
            m_chunked = true;
            m_left = -1;
        } else {
            bytes.replace("Content-Length: 0\r\n",
                "Content-Length: " + QByteArray::number(action.announcedBytes) + "\r\n");
        }
        m_socket->write(bytes);
        auto *timer = new QTimer(this);
        if (action.kind == HttpAction::Kind::Trickle) {
            connect(timer, &QTimer::timeout, this, [this] { feed(1); });
            timer->start(action.delayMs);
            return;
        }
        // Only as fast as the client reads, so the server's own memory stays small; on a
        // timer rather than on each write, which would leave the event loop (which the
        // client may share in a test) no turn for anything else.
        connect(timer, &QTimer::timeout, this, [this] { feedWhileDrained(); });
        timer->start(1);
    }

    void feedWhileDrained()
    {
        constexpr qint64 CHUNK = 64 * 1024;
        while (m_left != 0 && m_socket->state() == QAbstractSocket::ConnectedState
            && m_socket->bytesToWrite() < 4 * CHUNK)
            feed(m_left < 0 ? CHUNK : qMin(CHUNK, m_left));
    }

    void feed(qint64 size)
    {
        if (m_left == 0 || m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        const QByteArray filler(size, ' ');
        if (m_chunked)
            m_socket->write(QByteArray::number(size, 16) + "\r\n" + filler + "\r\n");
        else
            m_socket->write(filler);
        if (m_left > 0)
            m_left = qMax<qint64>(0, m_left - size);
    }

    void send(const HttpResponse &r, bool keepAlive)
    {
        // The client may have left while the answer was delayed.
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        m_socket->write(r.serialize(keepAlive));
        if (!keepAlive) {
            m_closing = true;
            // Unlike abort(), this lets the bytes written above go out before the socket closes.
            m_socket->disconnectFromHost();
        }
    }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        if (m_server)
            m_server->forget(this);
        // Deferred, because finish() can be running inside a signal of the very socket that goes
        // with this object.
        deleteLater();
    }

    QPointer<HttpServer> m_server;
    QTcpSocket *m_socket;
    HttpRequestParser m_parser;
    bool m_busy = false;
    bool m_hung = false;
    bool m_closing = false;
    bool m_finished = false;
    bool m_awaitsBody = false;
    bool m_chunked = false;
    qint64 m_left = 0; // body bytes a hostile answer has still to send; -1: no end
};

HttpServer::HttpServer(QObject *parent)
    : QTcpServer(parent)
{
}

HttpServer::~HttpServer()
{
    // Has to happen here: the QObject base deletes the child connections only after m_connections
    // is gone, and forget() needs that set.
    dropAllConnections();
}

void HttpServer::dropAllConnections()
{
    // A copy, since drop() leads to forget(), which changes m_connections during the loop.
    const auto connections = m_connections;
    for (QObject *c : connections)
        static_cast<HttpConnection *>(c)->drop();
    m_connections.clear();
}

void HttpServer::sendMore(const QByteArray &bytes)
{
    for (QObject *c : std::as_const(m_connections)) {
        auto *connection = static_cast<HttpConnection *>(c);
        if (connection->awaitsMoreBody())
            connection->writeMore(bytes);
    }
}

// Sockets go straight to an HttpConnection and are not queued for nextPendingConnection(). One
// whose descriptor cannot be taken over is deleted without entering the set.
void HttpServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket *socket = nullptr;
    if (m_tls) {
        auto *ssl = new QSslSocket;
        if (!ssl->setSocketDescriptor(socketDescriptor)) {
            delete ssl;
            return;
        }
        ssl->setSslConfiguration(*m_tls);
        connect(ssl, &QSslSocket::sslErrors, ssl, [this](const QList<QSslError> &errors) {
            if (!errors.isEmpty())
                emit tlsHandshakeFailed(errors.first().errorString());
        });
        connect(ssl, &QSslSocket::handshakeInterruptedOnError, ssl,
            [this](const QSslError &e) { emit tlsHandshakeFailed(e.errorString()); });
        // Only starts the handshake, which completes later in the event loop. readyRead then
        // brings decrypted bytes, so HttpConnection treats TLS and plain sockets alike.
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket;
        if (!socket->setSocketDescriptor(socketDescriptor)) {
            delete socket;
            return;
        }
    }
    auto *conn = new HttpConnection(this, socket);
    m_connections.insert(conn);
}
