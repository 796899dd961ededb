#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequestSpec
{
    QUrl url;
    QByteArray method; // "GET", "PUT" or "POST"
    HttpHeaders headers;
    QByteArray body; // not transmitted for GET
    // The most bytes of body, as decoded, that the answer may bring. A longer answer ends as
    // an I/O failure with ANSWER_TOO_LARGE_ERROR the moment it passes the limit.
    qint64 maxBodyBytes = 0;
};

// One HTTP exchange. It reports the status line and headers of the answer at most once,
// then exactly one of: completion with the body, an I/O failure, a security failure.
// After `close()` it reports nothing more.
class HttpTransfer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void close() = 0;

    // The I/O failure code of an answer refused for its size; no network error has it.
    static constexpr int ANSWER_TOO_LARGE_ERROR = 1000;

signals:
    void responseStarted(int httpStatus, const QString &finalUrl, const HttpHeaders &headers);
    void completed(const QByteArray &body);
    void ioError(int code, const QString &text);
    void securityError(int code, const QString &text);
};

// Starts transfers. The process has one current transport; tests install a scripted one.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;

    // Returns the new transfer, or nullptr with `error` set when it cannot be started.
    // The caller owns the transfer.
    virtual HttpTransfer *start(const HttpRequestSpec &request, QString *error) = 0;

    static HttpTransport *instance();
    // Installs `transport` (not owned); nullptr restores the network one.
    static void setInstance(HttpTransport *transport);
};
