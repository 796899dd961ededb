#include "ServiceRequest.h"

#include "Logging.h"
#include "RuntimeConfig.h"
#include "Timer.h"
#include "settings/VendorSettings.h"

#include <QUrl>
#include <exception>

QString ServiceRequest::ROOT_URL()
{
    return RuntimeConfig::rootUrl();
}

ServiceRequest::ServiceRequest(const QString &userName, const QString &password, QObject *parent)
    : EventDispatcher(parent)
    , _userName(userName)
    , _password(password)
    , vendorSettings(VendorSettings::shared())
{
}

// Requests still in flight end silently, without an outcome. Each transfer is disconnected before
// it is closed, so that closing cannot call back into an object being destroyed.
ServiceRequest::~ServiceRequest()
{
    for (auto &[id, pending] : requestMap) {
        if (pending.transfer) {
            pending.transfer->disconnect(this);
            pending.transfer->close();
            delete pending.transfer.data();
        }
    }
}

QByteArray ServiceRequest::versionHeader()
{
    // The record may have been created after this object (the first sign-in saves it).
    if (!vendorSettings)
        vendorSettings = VendorSettings::shared();
    QByteArray version = vendorSettings ? vendorSettings->appVersion().toUtf8() : QByteArray();
    // A null value would drop the header; it goes out empty instead.
    if (version.isNull())
        version = QByteArray("", 0);
    return version;
}

quint64 ServiceRequest::processRequest(const OrderRequestModel &request)
{
    const quint64 id = _nextId++;
    const QString path = request.methodName;

    // user:password in UTF-8, standard Base64 with padding, no line breaks.
    const QByteArray credentials
        = (request.userName + QLatin1Char(':') + request.password).toUtf8().toBase64();
    HttpRequestSpec outgoing;
    outgoing.url = QUrl(ROOT_URL() + path);
    outgoing.method = request.requestMethod.toLatin1();
    outgoing.maxBodyBytes = request.answerLimitBytes;
    outgoing.headers.append(qMakePair(QByteArray("Authorization"), "Basic " + credentials));
    outgoing.headers.append(qMakePair(QByteArray("X-CVL-CLIENT"), QByteArray("VENDOR")));
    outgoing.headers.append(qMakePair(QByteArray("X-CVL-VERSION"), versionHeader()));
    if (outgoing.method != "GET") {
        outgoing.body = request.body();
        // Without it Qt labels a body as form data.
        outgoing.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    }

    qCDebug(lcService).noquote() << QStringLiteral("\tsending request to ") + path;
    _requestMethod = path;

    Pending &pending = requestMap[id];
    pending.path = path;
    pending.outcome.statusDescription = RequestCompleteEvent::RESPONSE_FAIL;
    pending.outcome.status = RequestCompleteEvent::RESPONSE_STATUS_CODE_FAILURE;
    pending.outcome.orderId = request.orderId;
    pending.outcome.requestMethod = request.requestMethod;
    pending.outcome.methodName = request.methodName;
    pending.outcome.requestId = id;
    currentLoader = id;

    QString error;
    HttpTransfer *transfer = HttpTransport::instance()->start(outgoing, &error);
    if (!transfer) {
        qCWarning(lcService).noquote()
            << QStringLiteral("Unable to send request ") + path + QStringLiteral(", ") + error;
        endRequest(id);
        return id;
    }
    transfer->setParent(this);
    pending.transfer = transfer;
    connect(transfer, &HttpTransfer::responseStarted, this,
        [this, id](int status, const QString &url, const HttpHeaders &headers) {
            onResponseStarted(id, status, url, headers);
        });
    connect(transfer, &HttpTransfer::completed, this,
        [this, id](const QByteArray &body) { onCompleted(id, body); });
    connect(transfer, &HttpTransfer::ioError, this,
        [this, id](int code, const QString &text) { onIoError(id, code, text); });
    connect(transfer, &HttpTransfer::securityError, this,
        [this, id](int code, const QString &text) { onSecurityError(id, code, text); });

    // This transfer's own deadline: ten ticks of a second from its start to the end of its
    // body, so an answer that trickles in ends as surely as one that never begins.
    pending.timeout
        = Scheduler::instance()->createTimer(_requestTimeoutInterval, _requestTimeoutRepeat, this);
    connect(pending.timeout, &Timer::timerComplete, this, [this, id] { onTimeout(id); });
    pending.timeout->start();

    qCDebug(lcService).noquote() << QStringLiteral("\tfinished sending request to ") + path;
    return id;
}

void ServiceRequest::stopTimeout(Pending &pending)
{
    if (pending.timeout)
        pending.timeout->stop();
}

void ServiceRequest::onResponseStarted(
    quint64 id, int httpStatus, const QString &finalUrl, const HttpHeaders &headers)
{
    auto it = requestMap.find(id);
    if (it == requestMap.end())
        return;
    Pending &pending = it->second;
    pending.outcome.responseURL = finalUrl;
    pending.outcome.responseHeaders = headers;
    pending.outcome.httpStatus = httpStatus;
    if (httpStatus == 401 || httpStatus == 301)
        pending.outcome.statusDescription = RequestCompleteEvent::RESPONSE_LOGIN_ERROR;
}

void ServiceRequest::onCompleted(quint64 id, const QByteArray &body)
{
    auto it = requestMap.find(id);
    if (it == requestMap.end())
        return;
    RequestCompleteEvent &outcome = it->second.outcome;
    try {
        // The body only where it is asked for: it carries customer data and can be megabytes.
        // It stays UTF-8 bytes: the orders reader takes them as they are.
        qCDebug(lcService).noquote() << QStringLiteral("\tserver response: %1 bytes").arg(body.size());
        qCDebug(lcServiceBodies).noquote() << QStringLiteral("\tserver response: ") + QString::fromUtf8(body);
        // Stored whatever the HTTP status, so that a listener can read the body of a refusal as
        // well.
        outcome.responseData = body;
        // Success needs both the status and a body: an empty 200 stays a failure, and so does a
        // 201 with content.
        if (outcome.httpStatus == 200 && !body.isEmpty()) {
            outcome.statusDescription = RequestCompleteEvent::RESPONSE_SUCCESS;
            outcome.status = RequestCompleteEvent::RESPONSE_STATUS_CODE_SUCCESS;
        }
    } catch (const std::exception &e) {
        qCWarning(lcService).noquote()
            << QString::fromLocal8Bit(e.what()) + QStringLiteral(" Error processing response from server.");
    }
    endRequest(id);
}

void ServiceRequest::onIoError(quint64 id, int code, const QString &text)
{
    auto it = requestMap.find(id);
    if (it == requestMap.end())
        return;
    if (code == HttpTransfer::ANSWER_TOO_LARGE_ERROR) {
        qCWarning(lcService).noquote()
            << QStringLiteral("Answer to ") + it->second.path + QStringLiteral(" refused: ") + text;
    } else {
        qCWarning(lcService).noquote() << QStringLiteral("ioError receieved: ") + text;
        qCWarning(lcService).noquote() << QStringLiteral("\terrorId: ") + QString::number(code);
    }
    qCDebug(lcService).noquote() << QStringLiteral("\ttype: ioError");
    Pending &pending = it->second;
    stopTimeout(pending);
    pending.outcome.ioErrorId = code;
    pending.outcome.ioErrorText = text;
    pending.outcome.statusDescription = RequestCompleteEvent::RESPONSE_IO_ERROR;
    endRequest(id);
}

void ServiceRequest::onSecurityError(quint64 id, int code, const QString &text)
{
    auto it = requestMap.find(id);
    if (it == requestMap.end())
        return;
    qCWarning(lcService).noquote() << QStringLiteral("Security error received: ") + text;
    Pending &pending = it->second;
    stopTimeout(pending);
    // The status remains a failure; OrdersListRequestManager counts this description towards
    // losing the connection.
    pending.outcome.statusDescription = RequestCompleteEvent::RESPONSE_SERVICE_ERROR;
    pending.outcome.securityErrorId = code;
    pending.outcome.securityErrorText = text;
    endRequest(id);
}

void ServiceRequest::onTimeout(quint64 id)
{
    auto it = requestMap.find(id);
    if (it == requestMap.end())
        return;
    qCWarning(lcService).noquote() << QStringLiteral("Request timed out");
    it->second.outcome.statusDescription = RequestCompleteEvent::RESPONSE_TIMEOUT;
    endRequest(id);
}

// Acts on the newest request and does nothing if that has already ended. The outcome is dispatched
// before this returns, with a status of its own that lets listeners tell a cancellation from a
// failure.
void ServiceRequest::cancel()
{
    auto it = requestMap.find(currentLoader);
    if (it == requestMap.end())
        return;
    qCDebug(lcService).noquote() << QStringLiteral("Request cancelled.");
    it->second.outcome.status = RequestCompleteEvent::RESPONSE_STATUS_CODE_CANCELLED;
    it->second.outcome.statusDescription = RequestCompleteEvent::RESPONSE_CANCELLED;
    endRequest(currentLoader);
}

// The common end of a request. The entry is removed here, so a second call for the same id returns
// at once and no outcome is dispatched twice.
void ServiceRequest::endRequest(quint64 id)
{
    auto it = requestMap.find(id);
    if (it == requestMap.end())
        return;
    Pending &pending = it->second;
    // Copied because the entry is gone when the last log line needs the path.
    const QString path = pending.path;
    qCDebug(lcService).noquote() << QStringLiteral("Ending request for ") + path + QStringLiteral("...");
    if (pending.timeout && pending.timeout->running()) {
        qCDebug(lcService).noquote() << QStringLiteral("\tStopping timeout timer for ") + path;
        pending.timeout->stop();
    }
    if (HttpTransfer *transfer = pending.transfer) {
        try {
            transfer->close();
        } catch (const std::exception &e) {
            qCWarning(lcService).noquote()
                << QStringLiteral("Error occurred while trying to close current loader: ")
                    + QString::fromLocal8Bit(e.what());
        }
        // Nothing more may arrive for it. It may be the sender of the signal being handled,
        // so it goes at the next turn of the event loop.
        transfer->disconnect(this);
        transfer->deleteLater();
    }
    // The timer may be the sender of the signal being handled when a timeout leads here, so it too
    // is deleted later.
    if (pending.timeout) {
        pending.timeout->disconnect(this);
        pending.timeout->deleteLater();
    }
    // The outcome is moved out and the entry erased before the dispatch. A listener can then start
    // a new request on this object, or call cancel, without meeting the finished one.
    RequestCompleteEvent outcome = std::move(pending.outcome);
    requestMap.erase(it);

    // A listener may discard this object while handling the outcome.
    QPointer<ServiceRequest> alive(this);
    dispatchEvent(outcome);
    if (alive)
        qCDebug(lcService).noquote() << QStringLiteral("Request completed for ") + path;
}
