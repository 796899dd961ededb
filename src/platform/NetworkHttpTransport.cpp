/*
 * Turns a request spec into a QNetworkAccessManager transfer and reports what becomes of it
 * through signals. start() checks the address, builds the request and wraps the reply in a
 * NetworkTransfer, which listens to the reply until it finishes, stalls or is closed. The status
 * and headers go out as responseStarted; the end is reported as completed, securityError or
 * ioError. A null `_reply` marks a transfer that was closed, and the handlers that end a transfer
 * test it first.
 */
#include "NetworkHttpTransport.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include "RuntimeConfig.h"
#include "Timer.h"

namespace {

// Owns its reply: the manager is told not to delete replies, so close() has to, and the destructor
// calls it for a transfer that nobody closed.
class NetworkTransfer : public HttpTransfer
{
public:
    explicit NetworkTransfer(QNetworkReply *reply)
        : _reply(reply)
        , _stallTimer(Scheduler::instance()->createTimer(NetworkHttpTransport::STALL_TIMEOUT_MS, 1, this))
    {
        connect(_stallTimer, &Timer::timerComplete, this, &NetworkTransfer::onStalled);
        connect(reply, &QNetworkReply::readyRead, this, &NetworkTransfer::restartStallTimer);
        connect(reply, &QNetworkReply::metaDataChanged, this, &NetworkTransfer::onMetaData);
        connect(reply, &QNetworkReply::sslErrors, this, &NetworkTransfer::onSslErrors);
        connect(reply, &QNetworkReply::finished, this, &NetworkTransfer::onFinished);
    }
    ~NetworkTransfer() override { close(); }

    void close() override
    {
        if (!_reply)
            return;
        // The order matters: abort() emits finished at once, so the pointer is cleared and the
        // signals are cut first. Otherwise a deliberate close would run onFinished() and be
        // reported as an I/O error. A second close() finds a null pointer and does nothing.
        QNetworkReply *reply = _reply;
        _reply = nullptr;
        _stallTimer->stop();
        reply->disconnect(this);
        reply->abort();
        // Deleted later, not here, because close() can be running inside one of the reply's own
        // signals.
        reply->deleteLater();
    }

private:
    int statusOf() const { return _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    void onMetaData()
    {
        // Runs for each metaDataChanged and again from onFinished(), so `_started` keeps
        // responseStarted to one emission. Without a status code no HTTP answer has arrived, and
        // nothing is announced.
        if (_started || !_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return;
        _started = true;
        restartStallTimer();
        HttpHeaders headers;
        for (const auto &pair : _reply->rawHeaderPairs())
            headers.append(pair);
        emit responseStarted(statusOf(), _reply->url().toString(), headers);
    }

    // Once the status line is in, silence for too long means the answer broke off.
    void restartStallTimer()
    {
        // Connecting and waiting for the status line are not timed here. Afterwards every
        // readyRead begins a new full period: with 10000 ms, data arriving every 9 s keeps the
        // transfer going, while a longer silence ends it.
        if (!_started)
            return;
        _stallTimer->reset();
        _stallTimer->start();
    }

    void onStalled()
    {
        if (!_reply)
            return;
        // Closed before the signal goes out, so the aborted reply cannot report a second failure
        // and a listener already finds the transfer ended.
        close();
        emit ioError(int(QNetworkReply::TimeoutError),
            QStringLiteral("no data from the server for %1 s")
                .arg(NetworkHttpTransport::STALL_TIMEOUT_MS / 1000));
    }

    void onSslErrors(const QList<QSslError> &errors)
    {
        // Only the first error is kept, for onFinished() to report. ignoreSslErrors() is not
        // called, so Qt fails the handshake and finished follows.
        _sslError = errors.isEmpty() ? QString() : errors.first().errorString();
        _sslErrorCode = errors.isEmpty() ? 0 : int(errors.first().error());
    }

    void onFinished()
    {
        if (!_reply)
            return;
        _stallTimer->stop();
        // An answer with any HTTP status is an answer, even when Qt flags an error for it.
        const bool answered = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        const QNetworkReply::NetworkError err = _reply->error();
        // Both tests are needed: a 404 sets an error in Qt but its body is whole, so it ends in
        // completed; a 200 whose connection drops midway also has a status, but ends in ioError.
        if (answered && !isTransferBroken(err)) {
            onMetaData();
            const QByteArray body = _reply->readAll();
            emit completed(body);
            return;
        }
        // A remembered certificate error is more precise than Qt's general handshake failure, so
        // its code and text win; the reply's own are used when none was recorded.
        if (!_sslError.isEmpty() || err == QNetworkReply::SslHandshakeFailedError) {
            emit securityError(_sslErrorCode ? _sslErrorCode : int(err),
                _sslError.isEmpty() ? _reply->errorString() : _sslError);
            return;
        }
        emit ioError(int(err), _reply->errorString());
    }

    // Failures that cut an answer short after its status line.
    static bool isTransferBroken(QNetworkReply::NetworkError err)
    {
        switch (err) {
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProtocolFailure:
            return true;
        default:
            return false;
        }
    }

    QNetworkReply *_reply;
    Timer *_stallTimer;
    bool _started = false;
    QString _sslError;
    int _sslErrorCode = 0;
};

} // namespace

NetworkHttpTransport::NetworkHttpTransport()
{
    _manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    _manager.setAutoDeleteReplies(false);
}

HttpTransfer *NetworkHttpTransport::start(const HttpRequestSpec &outgoing, QString *error)
{
    // A relative address such as "orders/7" is a valid QUrl, so the scheme is tested as well.
    if (!outgoing.url.isValid() || outgoing.url.scheme().isEmpty()) {
        if (error)
            *error = QStringLiteral("invalid address");
        return nullptr;
    }
    QNetworkRequest request(outgoing.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Keeps Qt from adding credentials it has cached; an Authorization header comes only from the
    // caller's list.
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    for (const auto &[name, value] : outgoing.headers)
        request.setRawHeader(name, value);
    const QList<QSslCertificate> extraCa = RuntimeConfig::extraCaCertificates();
    if (!extraCa.isEmpty()) {
        // Starts from a copy of the default configuration, so the system's authorities stay
        // trusted beside the extra ones and other requests are unaffected.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(extraCa);
        request.setSslConfiguration(ssl);
    }

    QNetworkReply *reply = nullptr;
    // The comparison is case-sensitive, and a body given with GET is not sent. Other methods go
    // out under their own name with their body.
    if (outgoing.method == "GET")
        reply = _manager.get(request);
    else
        reply = _manager.sendCustomRequest(request, outgoing.method, outgoing.body);
    if (!reply) {
        if (error)
            *error = QStringLiteral("the transfer could not be created");
        return nullptr;
    }
    return new NetworkTransfer(reply);
}
