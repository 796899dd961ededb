#pragma once

#include "HttpServer.h"

#include <QByteArray>
#include <QList>
#include <QSslConfiguration>
#include <functional>

// The certificates of this test run, made once per process by the project's one certificate
// recipe (CertificateStore) in a temporary folder that goes with the process: a CA, a server
// certificate for 127.0.0.1 signed by it, and a self-signed one that nothing trusts.
class TestCertificates
{
public:
    // Made on first use; nullptr (with `error`) when openssl failed.
    static const TestCertificates *get(QString *error = nullptr);

    QString caFile;
    QSslConfiguration trusted;
    QSslConfiguration untrusted;
};

// The project's HTTPS server (HttpServer) on loopback, answering each request as the test
// scripts it and recording what it was sent.
class TlsTestServer : public QObject
{
    Q_OBJECT
public:
    using Request = HttpRequest;

    struct Reply
    {
        enum Kind {
            Answer, // status line, headers, body; then the connection closes
            NeverAnswer, // read the request, then stay silent with the connection open
            HeadersOnly, // status line and headers announcing a body that never comes
            Reset, // drop the connection without a word
            Endless, // status line and headers, then a chunked body that never ends
        };
        Kind kind = Answer;
        int status = 200;
        HttpHeaders headers;
        QByteArray body;

        static Reply answer(int status, const QByteArray &body = {}, const HttpHeaders &headers = {});
        static Reply of(Kind kind);
    };
    using Handler = std::function<Reply(const Request &)>;

    enum class Identity { Trusted, Untrusted };

    explicit TlsTestServer(Identity identity = Identity::Trusted, QObject *parent = nullptr);

    // Listens on 127.0.0.1 at a free port; false when certificates or the port failed.
    bool start(QString *error = nullptr);
    // "127.0.0.1:<port>", for RuntimeConfig::setApiHost.
    QString hostAndPort() const;
    quint16 serverPort() const { return _server.serverPort(); }

    void setHandler(Handler handler) { _handler = std::move(handler); }
    const QList<Request> &requests() const { return _requests; }
    // Writes more of the body on every connection that a HeadersOnly reply left open.
    void sendMore(const QByteArray &data) { _server.sendMore(data); }

signals:
    void requestReceived();

private:
    HttpAction act(const Request &request);

    Identity _identity;
    HttpServer _server;
    Handler _handler;
    QList<Request> _requests;
};
