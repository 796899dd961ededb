#include "TlsTestServer.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {

bool runOpenssl(const QString &folder, const QStringList &args, QString *error)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl %1 failed: %2")
                         .arg(args.join(' '), QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

const TestCertificates *TestCertificates::get(QString *error)
{
    static std::unique_ptr<QTemporaryDir> dir;
    static std::unique_ptr<TestCertificates> made;
    static QString failure;
    if (made || !failure.isEmpty()) {
        if (error)
            *error = failure;
        return made.get();
    }
    dir = std::make_unique<QTemporaryDir>();
    const QString d = dir->path();
    const QStringList ecKey { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };
    QFile ext(d + QStringLiteral("/server.ext"));
    ext.open(QIODevice::WriteOnly);
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
              "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    ext.close();
    const bool ok = runOpenssl(d,
                        QStringList { "req", "-x509" } + ecKey
                            + QStringList { "-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj",
                                "/CN=Corvella Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                                "-addext", "keyUsage=critical,keyCertSign,cRLSign" },
                        &failure)
        && runOpenssl(d,
            QStringList { "req" } + ecKey
                + QStringList { "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1" },
            &failure)
        && runOpenssl(d,
            { "x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial",
                "-out", "server.crt", "-days", "2", "-extfile", "server.ext" },
            &failure)
        && runOpenssl(d,
            QStringList { "req", "-x509" } + ecKey
                + QStringList { "-keyout", "rogue.key", "-out", "rogue.crt", "-days", "2", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost" },
            &failure);
    if (ok) {
        auto certs = std::make_unique<TestCertificates>();
        certs->caFile = d + QStringLiteral("/ca.crt");
        certs->serverCertificate = QSslCertificate(readAll(d + "/server.crt"), QSsl::Pem);
        certs->serverKey = QSslKey(readAll(d + "/server.key"), QSsl::Ec, QSsl::Pem);
        certs->untrustedCertificate = QSslCertificate(readAll(d + "/rogue.crt"), QSsl::Pem);
        certs->untrustedKey = QSslKey(readAll(d + "/rogue.key"), QSsl::Ec, QSsl::Pem);
        if (certs->serverCertificate.isNull() || certs->serverKey.isNull()
            || certs->untrustedCertificate.isNull() || certs->untrustedKey.isNull())
            failure = QStringLiteral("the generated certificates could not be read");
        else
            made = std::move(certs);
    }
    if (error)
        *error = failure;
    return made.get();
}

bool TlsTestServer::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &[n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray TlsTestServer::Request::header(const QByteArray &name) const
{
    for (const auto &[n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

TlsTestServer::Reply TlsTestServer::Reply::answer(
    int status, const QByteArray &body, const HttpHeaders &headers)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers = headers;
    return r;
}

TlsTestServer::Reply TlsTestServer::Reply::of(Kind kind)
{
    Reply r;
    r.kind = kind;
    return r;
}

TlsTestServer::TlsTestServer(Identity identity, QObject *parent)
    : QTcpServer(parent)
    , _identity(identity)
    , _handler([](const Request &) { return Reply::answer(200, "{}"); })
{
}

TlsTestServer::~TlsTestServer()
{
    close();
}

bool TlsTestServer::start(QString *error)
{
    if (!TestCertificates::get(error))
        return false;
    if (!listen(QHostAddress::LocalHost, 0)) {
        if (error)
            *error = errorString();
        return false;
    }
    return true;
}

QString TlsTestServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

void TlsTestServer::sendMore(const QByteArray &data)
{
    for (const QPointer<QSslSocket> &socket : std::as_const(_unfinished)) {
        if (socket)
            socket->write(data);
    }
}

void TlsTestServer::incomingConnection(qintptr socketDescriptor)
{
    const TestCertificates *certs = TestCertificates::get();
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    const bool trusted = _identity == Identity::Trusted;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(trusted ? certs->serverCertificate : certs->untrustedCertificate);
    config.setPrivateKey(trusted ? certs->serverKey : certs->untrustedKey);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(config);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError err) {
        if (err == QAbstractSocket::SslHandshakeFailedError
            || (!socket->isEncrypted() && err != QAbstractSocket::RemoteHostClosedError))
            ++_failedHandshakes;
    });
    socket->startServerEncryption();
}

void TlsTestServer::onReadyRead(QSslSocket *socket)
{
    // One request per connection: everything up to the blank line, then the body that
    // Content-Length announces.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    if (socket->property("handled").toBool())
        return;
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({ name, value });
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < contentLength)
        return;
    request.body = buffer.mid(bodyStart, contentLength);
    socket->setProperty("handled", true);
    _requests.append(request);

    const Reply reply = _handler(request);
    emit requestReceived();
    switch (reply.kind) {
    case Reply::NeverAnswer:
        return;
    case Reply::Reset:
        socket->abort();
        return;
    case Reply::HeadersOnly: {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status)
            + "\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n";
        socket->write(head);
        _unfinished.append(socket);
        return;
    }
    case Reply::Answer: {
        QByteArray out
            = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        for (const auto &[n, v] : reply.headers)
            out += n + ": " + v + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        out += reply.body;
        socket->write(out);
        socket->disconnectFromHost();
        return;
    }
    }
}
