/*
 * Runs one HTTP exchange per NetworkTransfer and folds the signals of a QNetworkReply into the few
 * that HttpTransfer promises. start() builds the request and wraps the reply, whose signals then
 * drive the transfer: metadata announces the answer, arriving bytes pile up in _body under the
 * size limit, and the finish picks one ending. _reply doubles as the open flag: close() nulls it,
 * and onMetaData(), takeBody() and onFinished() check it. Code that runs after an emit has to
 * reckon with a listener that closed the transfer.
 */
#include "NetworkHttpTransport.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include "RuntimeConfig.h"

namespace {

class NetworkTransfer : public HttpTransfer
{
public:
    NetworkTransfer(QNetworkReply *reply, qint64 maxBodyBytes)
        : _reply(reply)
        , _maxBodyBytes(maxBodyBytes)
    {
        connect(reply, &QNetworkReply::readyRead, this, &NetworkTransfer::onReadyRead);
        connect(reply, &QNetworkReply::metaDataChanged, this, &NetworkTransfer::onMetaData);
        connect(reply, &QNetworkReply::sslErrors, this, &NetworkTransfer::onSslErrors);
        connect(reply, &QNetworkReply::finished, this, &NetworkTransfer::onFinished);
    }
    ~NetworkTransfer() override { close(); }

    void close() override
    {
        if (!_reply)
            return;
        // abort() can emit finished() right away, so _reply is nulled and the signals are cut
        // first. deleteLater() is used because this may run inside one of the reply's own signals.
        QNetworkReply *reply = _reply;
        _reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }

private:
    int statusOf() const { return _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    void onMetaData()
    {
        if (_started || !_reply || !_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return;
        _started = true;
        // Refused before a byte of the body is read. (Under gzip this is the packed size; the
        // count as the bytes arrive still bounds what it unpacks to.)
        bool known = false;
        const qint64 announced = _reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > _maxBodyBytes) {
            refuse(QStringLiteral("Content-Length %1 is over the limit of %2 bytes")
                       .arg(announced)
                       .arg(_maxBodyBytes));
            return;
        }
        HttpHeaders headers;
        for (const auto &pair : _reply->rawHeaderPairs())
            headers.append(pair);
        emit responseStarted(statusOf(), _reply->url().toString(), headers);
    }

    // Takes what Qt has decoded so far, so neither its buffer nor ours passes the limit.
    bool takeBody()
    {
        // Puts the status and headers ahead of the body, even if bytes arrive first; a refusal or
        // a listener that closes leaves _reply null.
        onMetaData();
        if (!_reply)
            return false;
        const qint64 available = _reply->bytesAvailable();
        // With a limit of 1000 and 900 bytes held, 100 more are taken and 101 more are refused.
        if (_body.size() + available > _maxBodyBytes) {
            refuse(QStringLiteral("more than %1 bytes of body (%2 so far)")
                       .arg(_maxBodyBytes)
                       .arg(_body.size() + available));
            return false;
        }
        _body += _reply->read(available);
        return true;
    }

    void onReadyRead() { takeBody(); }

    void refuse(const QString &text)
    {
        // Closing first keeps the aborted reply from reporting a second ending after this one.
        close();
        emit ioError(ANSWER_TOO_LARGE_ERROR, text);
    }

    void onSslErrors(const QList<QSslError> &errors)
    {
        // Only remembers the first error. The reply is not told to ignore it, so the handshake
        // fails and onFinished() reports it.
        _sslError = errors.isEmpty() ? QString() : errors.first().errorString();
        _sslErrorCode = errors.isEmpty() ? 0 : int(errors.first().error());
    }

    void onFinished()
    {
        if (!_reply)
            return;
        // An answer with any HTTP status is an answer, even when Qt flags an error for it.
        const bool answered = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        const QNetworkReply::NetworkError err = _reply->error();
        // A 404 carries a Qt error outside the broken list and completes with its body; a 200
        // whose connection closed early is in the list and ends as an I/O failure.
        if (answered && !isTransferBroken(err)) {
            // Collects bytes not yet taken, and reports the status of an answer with no body;
            // after a refusal, ioError() has already gone out, so completed() must not follow.
            if (takeBody())
                emit completed(_body);
            return;
        }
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
    const qint64 _maxBodyBytes;
    QByteArray _body;
    bool _started = false;
    QString _sslError;
    int _sslErrorCode = 0;
};

} // namespace

NetworkHttpTransport::NetworkHttpTransport()
{
    _manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The transfer deletes its reply in close(); automatic deletion would leave _reply dangling.
    _manager.setAutoDeleteReplies(false);
}

HttpTransfer *NetworkHttpTransport::start(const HttpRequestSpec &outgoing, QString *error)
{
    if (!outgoing.url.isValid() || outgoing.url.scheme().isEmpty()) {
        if (error)
            *error = QStringLiteral("invalid address");
        return nullptr;
    }
    QNetworkRequest request(outgoing.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    for (const auto &[name, value] : outgoing.headers)
        request.setRawHeader(name, value);
    const QList<QSslCertificate> extraCa = RuntimeConfig::extraCaCertificates();
    if (!extraCa.isEmpty()) {
        // Starts from the default configuration so the extra certificates join the usual ones
        // instead of replacing them.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(extraCa);
        request.setSslConfiguration(ssl);
    }

    QNetworkReply *reply = nullptr;
    if (outgoing.method == "GET")
        reply = _manager.get(request);
    else
        reply = _manager.sendCustomRequest(request, outgoing.method, outgoing.body);
    if (!reply) {
        if (error)
            *error = QStringLiteral("the transfer could not be created");
        return nullptr;
    }
    return new NetworkTransfer(reply, outgoing.maxBodyBytes);
}
