#pragma once

#include "EventDispatcher.h"
#include "HttpTransport.h"
#include "OrderRequestModel.h"
#include "event/RequestCompleteEvent.h"

#include <QPointer>
#include <map>

class Timer;
class VendorSettings;

// Base of every call to the ordering service. It turns a request record into one HTTPS
// transfer with the account's Basic credentials and the client headers, watches the
// transfer with its own deadline (start to end of body), and dispatches exactly one
// RequestCompleteEvent for it.
// One object is long-lived and may have several transfers in flight; each has its own
// timeout, so an answer to one never disarms the watch on another.
class ServiceRequest : public EventDispatcher
{
    Q_OBJECT
public:
    static QString ROOT_URL();
    static constexpr int DEFAULT_TIMEOUT_INTERVAL_MS = 1000;
    static constexpr int DEFAULT_TIMEOUT_REPEAT = 10;

    ServiceRequest(const QString &userName, const QString &password, QObject *parent = nullptr);
    // Transfers still in flight are closed without an outcome: nobody listens any more.
    ~ServiceRequest() override;

    QString userName() const { return _userName; }
    void setUserName(const QString &value) { _userName = value; }
    QString password() const { return _password; }
    void setPassword(const QString &value) { _password = value; }
    QString orderId() const { return _orderId; }
    void setOrderId(const QString &value) { _orderId = value; }
    int requestTimeoutInterval() const { return _requestTimeoutInterval; }
    int requestTimeoutRepeat() const { return _requestTimeoutRepeat; }
    void setRequestTimeoutRepeat(int count) { _requestTimeoutRepeat = count; }

    // Sends one request. Returns the id its outcome will carry in `requestId`; when the
    // transfer cannot even start, the outcome has been dispatched before this returns.
    quint64 processRequest(const OrderRequestModel &request);
    // Cancels the transfer started last, when it is still in flight.
    void cancel();

    int transfersInFlight() const { return int(requestMap.size()); }

protected:
    // The path of the request last sent; used only in log lines.
    QString _requestMethod;

private:
    struct Pending
    {
        QPointer<HttpTransfer> transfer;
        Timer *timeout = nullptr;
        QString path;
        RequestCompleteEvent outcome;
    };

    void onResponseStarted(quint64 id, int httpStatus, const QString &finalUrl, const HttpHeaders &headers);
    void onCompleted(quint64 id, const QByteArray &body);
    void onIoError(quint64 id, int code, const QString &text);
    void onSecurityError(quint64 id, int code, const QString &text);
    void onTimeout(quint64 id);
    void stopTimeout(Pending &pending);
    void endRequest(quint64 id);
    QByteArray versionHeader();

    QString _userName;
    QString _password;
    QString _orderId = QStringLiteral("");
    int _requestTimeoutInterval = DEFAULT_TIMEOUT_INTERVAL_MS;
    int _requestTimeoutRepeat = DEFAULT_TIMEOUT_REPEAT;
    QPointer<VendorSettings> vendorSettings;

    quint64 _nextId = 1;
    quint64 currentLoader = 0; // id of the transfer started last; 0 for none
    std::map<quint64, Pending> requestMap;
};
