/*
 * Runs an HTTPS server on loopback whose answers the test scripts. The certificates are generated
 * once per process and shared by its servers; start() picks the trusted or untrusted set and then
 * listens. From there each request goes through act(), which records it, asks the handler for a
 * Reply and turns that into the server's action. Until a test sets a handler, the answer is 200
 * with "{}".
 */
#include "TlsTestServer.h"

#include "CertificateStore.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <memory>

const TestCertificates *TestCertificates::get(QString *error)
{
    static std::unique_ptr<TestCertificates> made;
    static QString failure;
    // A failure is remembered as well as a success: later calls return nullptr with the same text
    // and do not try again.
    if (!made && failure.isEmpty()) {
        static QTemporaryDir folder;
        CertificateStore store(folder.path());
        if (!folder.isValid())
            failure = QStringLiteral("no temporary folder for the test certificates");
        else if (!store.ensure())
            failure = store.errorText();
        else {
            auto certs = std::make_unique<TestCertificates>();
            certs->caFile = store.caFile();
            certs->trusted = store.trustedConfiguration();
            certs->untrusted = store.untrustedConfiguration();
            // A null certificate here would otherwise show up only later, as a puzzling handshake
            // error in some test.
            if (certs->trusted.localCertificate().isNull() || certs->untrusted.localCertificate().isNull())
                failure = QStringLiteral("the generated certificates could not be read");
            else
                made = std::move(certs);
        }
    }
    if (error)
        *error = failure;
    return made.get();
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
    : QObject(parent)
    , _identity(identity)
    , _handler([](const Request &) { return Reply::answer(200, "{}"); })
{
    _server.setHandler([this](const Request &request) { return act(request); });
}

bool TlsTestServer::start(QString *error)
{
    const TestCertificates *certs = TestCertificates::get(error);
    if (!certs)
        return false;
    _server.setTlsConfiguration(_identity == Identity::Trusted ? certs->trusted : certs->untrusted);
    // Port 0 lets the system pick a free port, so hostAndPort() is of use only after this has
    // succeeded.
    if (!_server.listen(QHostAddress::LocalHost, 0)) {
        if (error)
            *error = _server.errorString();
        return false;
    }
    return true;
}

QString TlsTestServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(_server.serverPort());
}

HttpAction TlsTestServer::act(const Request &request)
{
    // Recorded before the handler runs, so a handler that looks at requests() finds the current
    // one last; requestReceived follows the handler but precedes the answer.
    _requests.append(request);
    const Reply reply = _handler(request);
    emit requestReceived();
    HttpResponse response;
    response.status = reply.status;
    response.headers = reply.headers;
    response.body = reply.body;
    switch (reply.kind) {
    case Reply::NeverAnswer:
        return HttpAction::hang();
    case Reply::Reset:
        return HttpAction::close();
    case Reply::HeadersOnly:
        response.setHeader("Content-Type", "application/json");
        return HttpAction::headersOnly(response, 1000);
    case Reply::Endless:
        return HttpAction::endless(response);
    case Reply::Answer:
        break;
    }
    // One request per connection, as the client's transfers are made.
    response.setHeader("Connection", "close");
    return HttpAction::respond(response);
}
