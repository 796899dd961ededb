#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The description of one request to the ordering service: credentials, path, method, tag
// and what goes into the body. A request object turns it into one HTTP transfer.
class OrderRequestModel
{
public:
    static constexpr qint32 NO_WAIT_TIME = -1;
    // The largest answers taken, counted as decoded: the orders list of a busy day is far
    // below its limit; every other answer is a few hundred bytes.
    static constexpr qint64 ORDERS_ANSWER_LIMIT_BYTES = qint64(16) * 1024 * 1024;
    static constexpr qint64 ANSWER_LIMIT_BYTES = qint64(1024) * 1024;

    bool hasOrderEstimatedWaitTime() const { return orderEstimatedWaitTimeMinutes != NO_WAIT_TIME; }
    // The empty text counts as a reason: it is sent as {"reason": ""}.
    bool hasRejectReason() const { return rejectReason.has_value(); }
    bool hasData() const { return data.has_value(); }

    // The JSON body: `data` when set, otherwise "eta" and "reason" as present, so "{}" when
    // there is neither.
    QByteArray body() const;

    QString userName;
    QString password;
    QString orderId = QStringLiteral("");
    // Path below the base address, with any query text.
    QString methodName;
    QString requestMethod;
    // The order action ("accept", "reject", "ready", "topup"); empty for other requests.
    QString action;
    qint32 orderEstimatedWaitTimeMinutes = NO_WAIT_TIME;
    std::optional<QString> rejectReason;
    std::optional<QJsonObject> data;
    qint64 answerLimitBytes = ANSWER_LIMIT_BYTES;
    // The action's entry in the on-disk journal; 0 when it has none.
    qint64 journalId = 0;
    // The docket file written for an accept, named when the service refuses it.
    QString docket;
    // An earlier attempt may have been carried out with its answer lost (it failed after it
    // was sent, or the client restarted): a refusal that shows the action done is then its
    // success. A first attempt refused so was done by someone else (another tablet).
    bool mayHaveBeenCarriedOut = false;
};
