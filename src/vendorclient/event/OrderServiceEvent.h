#pragma once

#include "Event.h"
#include "model/ActionResponseModel.h"

#include <memory>
#include <optional>

#include <QString>
#include <QVariant>

// What the service connection tells the rest of the client: sign-in results, connection
// changes, and the answers of the orders, wait-time, action and report requests. The data
// is in practice the answer's body (or a failure text); an action answer is read from it
// when the event is made, and read again by every copy. An orders answer comes with the
// records read from it, so that the answer is parsed once.
class OrdersAnswerModel;

class OrderServiceEvent : public Event
{
public:
    static inline const QString LOGIN_SUCCESS_EVENT = QStringLiteral("loginSuccessEvent");
    static inline const QString LOGIN_UNSUCCESSFUL_EVENT = QStringLiteral("loginUnsuccessfulEvent");
    static inline const QString CONNECTION_SUCCESS_EVENT = QStringLiteral("connectionSuccessfulEvent");
    static inline const QString CONNECTION_LOST_EVENT = QStringLiteral("connectionLostEvent");
    static inline const QString NO_CONNECTION_EVENT = QStringLiteral("noConnectionEvent");
    static inline const QString ORDER_DATA_RETRIEVED_EVENT = QStringLiteral("orderDataRetrievedEvent");
    static inline const QString WAIT_TIME_DATA_RETRIEVED_EVENT = QStringLiteral("waitTimeDataRetrievedEvent");
    static inline const QString SERVICE_ERROR_EVENT = QStringLiteral("serviceErrorEvent");
    static inline const QString ACTION_RESPONSE_RECEIVED = QStringLiteral("actionResponseRetrievedEvent");
    static inline const QString CANCELING_REQUEST_EVENT = QStringLiteral("cancelRequestEvent");
    static inline const QString REPORT_DATA_RETRIEVED_EVENT = QStringLiteral("reportDataRetrievedEvent");
    // The service refused an action (400) with an answer that carries the order's standing
    // status: the order is to show that status, as a poll would show it.
    static inline const QString ORDER_STATUS_REPORTED_EVENT = QStringLiteral("orderStatusReportedEvent");
    // ... and that status shows the action was not carried out (an order that had timed out
    // cannot be accepted); `action` names the action, `docket` an accept's docket file.
    // "actionDroppedEvent" follows.
    static inline const QString ACTION_REFUSED_EVENT = QStringLiteral("actionRefusedEvent");
    // The queue is done with an action without the service's success: refused (400) or not
    // addressable. Its final answer, unlike "cancelRequestEvent", after which it is tried again.
    static inline const QString ACTION_DROPPED_EVENT = QStringLiteral("actionDroppedEvent");

    // All types, for components that listen to (or forward) every one of them.
    static const QStringList &allTypes();

    explicit OrderServiceEvent(
        const QString &type, const QVariant &data = QVariant(), const QString &orderId = QString());
    OrderServiceEvent(const OrderServiceEvent &other);
    OrderServiceEvent &operator=(const OrderServiceEvent &other);
    CORVELLA_EVENT_CLONE(OrderServiceEvent)

    QVariantMap toVariantMap() const override;

    // Whether the data was read as an action answer (a JSON object).
    bool carriesActionAnswer() const { return _carriesActionAnswer; }

    // The data as text ("" when there is none).
    QString dataText() const { return data.toString(); }

    QVariant data;
    QString orderId;
    ActionResponseModel actionResponseModel;
    QString message;
    // With "orderDataRetrievedEvent": the answer as read by the polling manager.
    std::shared_ptr<const OrdersAnswerModel> ordersAnswer;
    // The order action an event of the action queue concerns ("accept", "reject", ...).
    QString action;
    // With "actionRefusedEvent" of an accept: the docket file written for it, if any.
    QString docket;
    // With "actionDroppedEvent": whether the service's answer showed the action done;
    // nothing when the answer told nothing of it.
    std::optional<bool> carriedOut;

private:
    void readActionResponse();

    bool _carriesActionAnswer = false;
};
