#pragma once

#include "Event.h"
#include "HttpTransport.h"

#include <QString>

// The outcome of one HTTP transfer made by a request object: exactly one per transfer.
// Besides the outcome itself it names the request it answers (method and path), so a
// listener that sends several kinds of request through one object can tell the answers
// apart without relying on tags that two kinds may share.
class RequestCompleteEvent : public Event
{
public:
    static inline const QString REQUEST_COMPLETE = QStringLiteral("RequestCompleteEvent");

    static constexpr qint32 RESPONSE_STATUS_CODE_SUCCESS = 0;
    static constexpr qint32 RESPONSE_STATUS_CODE_FAILURE = 1;
    static constexpr qint32 RESPONSE_STATUS_CODE_CANCELLED = 2;

    static inline const QString RESPONSE_SUCCESS = QStringLiteral("ResponseSuccess");
    static inline const QString RESPONSE_FAIL = QStringLiteral("ResponseFail");
    static inline const QString RESPONSE_LOGIN_ERROR = QStringLiteral("ResponseLoginError");
    // The service's clients have always matched this text with its misspelling.
    static inline const QString RESPONSE_IO_ERROR = QStringLiteral("ResonseIOError");
    static inline const QString RESPONSE_SERVICE_ERROR = QStringLiteral("ResponseServiceError");
    static inline const QString RESPONSE_TIMEOUT = QStringLiteral("ResponseTimeout");
    static inline const QString RESPONSE_CANCELLED = QStringLiteral("ResponseCancelled");

    RequestCompleteEvent()
        : Event(REQUEST_COMPLETE)
    {
    }
    CORVELLA_EVENT_CLONE(RequestCompleteEvent)

    QVariantMap toVariantMap() const override;

    bool isSuccess() const { return status == RESPONSE_STATUS_CODE_SUCCESS; }
    bool isCancelled() const { return status == RESPONSE_STATUS_CODE_CANCELLED; }

    QString statusDescription = QStringLiteral("");
    qint32 status = 0;
    // The body as it arrived, UTF-8.
    QByteArray responseData = QByteArray("");
    qint32 httpStatus = 0;
    qint32 securityErrorId = 0;
    QString securityErrorText = QStringLiteral("");
    QString responseURL = QStringLiteral("");
    HttpHeaders responseHeaders;
    qint32 ioErrorId = 0;
    QString ioErrorText = QStringLiteral("");
    QString orderId = QStringLiteral("");

    // The request this outcome answers, copied from its record.
    QString requestMethod = QStringLiteral("");
    QString methodName = QStringLiteral("");
    // Unique per request object: which of its sends this outcome ends.
    quint64 requestId = 0;
};
