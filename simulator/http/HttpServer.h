#pragma once
// A small HTTP/1.1 server on QTcpServer, over TLS (QSslSocket) or plain TCP. Each
// connection answers its requests one at a time, in order; the handler decides per request
// whether to answer (possibly late), drop the connection, or keep it open without answering,
// which is how the simulator plays a misbehaving service.

#include "HttpMessage.h"

#include <QPointer>
#include <QSet>
#include <QSslConfiguration>
#include <QTcpServer>
#include <functional>
#include <optional>

class QTcpSocket;

struct HttpAction
{
    // Respond: the answer, possibly late. Close: drop the connection without a word. Hang:
    // read the request and stay silent. Cut: begin an answer and close cleanly halfway.
    // HeadersOnly: the answer's status line and headers, announcing `announcedBytes` of body
    // that only HttpServer::sendMore delivers, the connection left open.
    // The hostile ones, each a status line and headers and then: Endless, a chunked body
    // that never ends; Stream, `announcedBytes` of body as fast as the client takes them;
    // Trickle, a body announced as `announcedBytes` and sent one byte every `delayMs`.
    enum class Kind { Respond, Close, Hang, Cut, HeadersOnly, Endless, Stream, Trickle };
    Kind kind = Kind::Respond;
    HttpResponse response;
    int delayMs = 0;
    qint64 announcedBytes = 0;

    static HttpAction respond(const HttpResponse &r, int delayMs = 0)
    {
        return { Kind::Respond, r, delayMs };
    }
    static HttpAction close() { return { Kind::Close, {}, 0 }; }
    static HttpAction hang() { return { Kind::Hang, {}, 0 }; }
    static HttpAction cut() { return { Kind::Cut, {}, 0 }; }
    static HttpAction headersOnly(const HttpResponse &r, qsizetype announcedBytes)
    {
        return { Kind::HeadersOnly, r, 0, announcedBytes };
    }
    static HttpAction endless(const HttpResponse &r) { return { Kind::Endless, r, 0 }; }
    static HttpAction stream(const HttpResponse &r, qint64 bytes) { return { Kind::Stream, r, 0, bytes }; }
    static HttpAction trickle(const HttpResponse &r, int everyMs, qint64 announcedBytes)
    {
        return { Kind::Trickle, r, everyMs, announcedBytes };
    }
};

class HttpServer : public QTcpServer
{
    Q_OBJECT
public:
    using Handler = std::function<HttpAction(const HttpRequest &)>;

    explicit HttpServer(QObject *parent = nullptr);
    ~HttpServer() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // No configuration means plain HTTP. A change applies to connections made after it.
    void setTlsConfiguration(const std::optional<QSslConfiguration> &config) { m_tls = config; }
    bool isTls() const { return m_tls.has_value(); }

    // Closes every open connection at once, answered or not (hung ones included).
    void dropAllConnections();
    int openConnectionCount() const { return int(m_connections.size()); }
    // Writes more body on every connection that a HeadersOnly answer left open.
    void sendMore(const QByteArray &bytes);

signals:
    void tlsHandshakeFailed(const QString &reason);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    friend class HttpConnection;
    void forget(QObject *connection) { m_connections.remove(connection); }

    Handler m_handler;
    std::optional<QSslConfiguration> m_tls;
    QSet<QObject *> m_connections;
};
