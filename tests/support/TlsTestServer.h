#pragma once

#include "HttpTransport.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <functional>
#include <memory>

class QSslSocket;

// Certificates made for this test run with the openssl command line, in a temporary
// folder that goes with the process: a CA, a server certificate for 127.0.0.1 signed by
// it, and a self-signed one that nothing trusts. No private key is ever committed.
class TestCertificates
{
public:
    // Made on first use; nullptr (with `error`) when openssl failed.
    static const TestCertificates *get(QString *error = nullptr);

    QString caFile;
    QSslCertificate serverCertificate;
    QSslKey serverKey;
    QSslCertificate untrustedCertificate;
    QSslKey untrustedKey;
};

// A small HTTPS/1.1 server on loopback that answers each request as the test scripts it,
// and records what it was sent.
class TlsTestServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        HttpHeaders headers;
        QByteArray body;
        bool hasHeader(const QByteArray &name) const;
        QByteArray header(const QByteArray &name) const;
    };

    struct Reply
    {
        enum Kind {
            Answer, // status line, headers, body; then the connection closes
            NeverAnswer, // read the request, then stay silent with the connection open
            HeadersOnly, // status line and headers announcing a body that never comes
            Reset, // drop the connection without a word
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
    ~TlsTestServer() override;

    // Listens on 127.0.0.1 at a free port; false when certificates or the port failed.
    bool start(QString *error = nullptr);
    // "127.0.0.1:<port>", for RuntimeConfig::setApiHost.
    QString hostAndPort() const;

    void setHandler(Handler handler) { _handler = std::move(handler); }
    const QList<Request> &requests() const { return _requests; }
    // Writes more of the body on every connection that a HeadersOnly reply left open.
    void sendMore(const QByteArray &data);
    // TLS handshakes that failed on the server's side (a client refusing the certificate).
    int failedHandshakes() const { return _failedHandshakes; }

signals:
    void requestReceived();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void onReadyRead(QSslSocket *socket);

    Identity _identity;
    Handler _handler;
    QList<Request> _requests;
    int _failedHandshakes = 0;
    QList<QPointer<QSslSocket>> _unfinished;
};
