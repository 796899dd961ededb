#include "OrderServiceEvent.h"

const QStringList &OrderServiceEvent::allTypes()
{
    static const QStringList types {
        LOGIN_SUCCESS_EVENT,
        LOGIN_UNSUCCESSFUL_EVENT,
        CONNECTION_SUCCESS_EVENT,
        CONNECTION_LOST_EVENT,
        NO_CONNECTION_EVENT,
        ORDER_DATA_RETRIEVED_EVENT,
        WAIT_TIME_DATA_RETRIEVED_EVENT,
        SERVICE_ERROR_EVENT,
        ACTION_RESPONSE_RECEIVED,
        CANCELING_REQUEST_EVENT,
        REPORT_DATA_RETRIEVED_EVENT,
        ORDER_STATUS_REPORTED_EVENT,
        ACTION_REFUSED_EVENT,
        ACTION_DROPPED_EVENT,
    };
    return types;
}

OrderServiceEvent::OrderServiceEvent(const QString &type, const QVariant &data, const QString &orderId)
    : Event(type)
    , data(data)
    , orderId(orderId)
{
    readActionResponse();
}

OrderServiceEvent::OrderServiceEvent(const OrderServiceEvent &other)
    : Event(other)
    , data(other.data)
    , orderId(other.orderId)
    , message(other.message)
    , ordersAnswer(other.ordersAnswer)
    , action(other.action)
    , docket(other.docket)
    , carriedOut(other.carriedOut)
{
    readActionResponse();
}

OrderServiceEvent &OrderServiceEvent::operator=(const OrderServiceEvent &other)
{
    if (this != &other) {
        Event::operator=(other);
        data = other.data;
        orderId = other.orderId;
        message = other.message;
        ordersAnswer = other.ordersAnswer;
        action = other.action;
        docket = other.docket;
        carriedOut = other.carriedOut;
        readActionResponse();
    }
    return *this;
}

void OrderServiceEvent::readActionResponse()
{
    // Only the data of an action answer is read as one (an orders answer of 6 MB is not):
    // the answer to an action, or the refusal of one that tells the order's status. Only
    // text that is a JSON object is an action answer: a failure text, a list or no data at
    // all leaves an empty record that still names the event's order.
    const bool carriesAnswer = type() == ACTION_RESPONSE_RECEIVED || type() == ORDER_STATUS_REPORTED_EVENT
        || type() == ACTION_REFUSED_EVENT;
    const bool isText = carriesAnswer
        && (data.metaType().id() == QMetaType::QString || data.metaType().id() == QMetaType::QByteArray);
    const QString text = isText ? data.toString() : QString();
    bool isObject = false;
    if (!text.isEmpty())
        actionResponseModel = ActionResponseModel::fromJSON(text, &isObject);
    _carriesActionAnswer = isObject;
    if (!isObject) {
        actionResponseModel = ActionResponseModel();
        actionResponseModel.so_id = orderId;
    }
}

QVariantMap OrderServiceEvent::toVariantMap() const
{
    return {
        { "data", data },
        { "orderId", orderId },
        { "message", message },
        { "action", action },
        { "actionResponseStatus", actionResponseModel.status },
        { "actionResponseSoId", actionResponseModel.so_id },
    };
}
