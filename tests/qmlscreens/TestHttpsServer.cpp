/*
 * Serves one HTTP answer per TLS connection and keeps a record of the requests. The constructor
 * sets the certificates and connects the signal before `start` begins to listen; each accepted
 * socket then goes to `serve`, which collects bytes until the request head is complete, records
 * the request, answers and closes.
 */
#include "TestHttpsServer.h"

#include <QSslConfiguration>
#include <QSslSocket>

TestHttpsServer::TestHttpsServer(
    const QSslCertificate &cert, const QList<QSslCertificate> &chain, const QSslKey &key)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // The server's own certificate has to come first, followed by its issuers.
    config.setLocalCertificateChain(QList<QSslCertificate> { cert } + chain);
    config.setPrivateKey(key);
    // Clients are not asked for a certificate.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    setSslConfiguration(config);
    connect(this, &QSslServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied until it
        // gives null.
        for (;;) {
            auto *socket = qobject_cast<QSslSocket *>(nextPendingConnection());
            if (!socket)
                break;
            serve(socket);
        }
    });
}

quint16 TestHttpsServer::start()
{
    // Port 0 asks for a free port; the returned number is 0 if listening failed.
    listen(QHostAddress::LocalHost, 0);
    return serverPort();
}

void TestHttpsServer::serve(QSslSocket *socket)
{
    // Shared with the lambda, so the bytes survive from one `readyRead` to the next and are freed
    // with the socket's connection.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        // A head can arrive in pieces; nothing is recorded before its closing blank line is there.
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        QVariantMap headers;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            // Splits at the first colon only, so "Host: localhost:8443" keeps its port in the
            // value.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                headers.insert(QString::fromLatin1(line.left(colon).toLower()),
                    QString::fromLatin1(line.mid(colon + 1).trimmed()));
        }
        const QString path = QString::fromLatin1(first.value(1));
        _requests.append(QVariantMap { { "method", QString::fromLatin1(first.value(0)) }, { "path", path },
            { "headers", headers }, { "body", QString::fromLatin1(buffer->mid(end + 4)) } });
        QByteArray body;
        QByteArray status = "200 OK";
        if (path.startsWith(QLatin1String("/vendor-dashboard/"))) {
            // 18 is the length of "/vendor-dashboard/" and has to change with it.
            body = "<html><head><title>Dashboard " + path.mid(18).toLatin1()
                + "</title></head><body style='font-family:sans-serif'><h1>Vendor dashboard "
                + path.mid(18).toLatin1() + "</h1><input id='search' autofocus></body></html>";
        } else {
            status = "404 Not Found";
            body = "not here";
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the pending answer has been written.
        socket->disconnectFromHost();
    });
}
