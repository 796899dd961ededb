#pragma once

#include "EventDispatcher.h"
#include "service/request/OrderRequestModel.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>

class OrderActionRequest;
class OrderServiceEvent;
class RequestCompleteEvent;
class Timer;

// Delivers the staff's order actions and keeps trying until the service has answered each
// one: actions wait in a standby queue, a 500 ms clock sends one at a time on a pool of 15
// request objects, and an attempt that fails for any reason but a bad request goes back to
// the end of the queue, yet ahead of the later actions of its order. An order's actions go
// out one after another in the order taken: one that follows an action in flight waits
// for that one's final answer, so a retried accept is never overtaken by a later reject.
class OrderActionRequestManager : public EventDispatcher
{
    Q_OBJECT
public:
    static constexpr int REQUEST_QUEUE_MAX_SIZE = 15;
    static constexpr int REQUEST_QUEUE_CHECK_INTERVAL = 500;

    OrderActionRequestManager(const QString &userName, const QString &password, QObject *parent = nullptr);
    ~OrderActionRequestManager() override;

    void startQueueManager();
    void stopQueueManager();

    // minutes -1: no preparation time, the body is {}. Answers the journal id the admission
    // hook gave the action (0: none).
    qint64 sendOrderAccepted(const QString &orderId, qint32 minutes = OrderRequestModel::NO_WAIT_TIME);
    void sendOrderRejected(const QString &orderId, const std::optional<QString> &reason = std::nullopt);
    void sendOrderReady(const QString &orderId);
    void sendTopupOrder(const QString &orderId);

    // The record of `action` on the order, with the account's credentials.
    OrderRequestModel makeRecord(const QString &action, const QString &orderId) const;

    // Actions waiting in the standby queue or in flight: what would be lost by signing out.
    int pendingActionCount() const { return int(standbyQueue.size() + processingQueue.size()); }
    int standbyCount() const { return int(standbyQueue.size()); }
    int inFlightCount() const { return int(processingQueue.size()); }
    int idleRequestCount() const { return int(requestQueue.size()); }
    bool running() const;
    // The order's earliest action still waiting or in flight, if any.
    std::optional<OrderRequestModel> actionFor(const QString &orderId) const;
    // Names the docket written for the order's accept, which waits in the queue.
    void noteDocket(const QString &orderId, const QString &docket);

    // Told of every new action before it joins the queue; it may tag the record (the
    // journal writes the action down first and keeps its entry's id in the record).
    void setAdmissionHook(std::function<void(OrderRequestModel &)> hook) { _admissionHook = std::move(hook); }
    // Actions taken before a restart, ahead of every action waiting, in their order.
    void restoreRecords(const QList<OrderRequestModel> &records);

signals:
    void pendingActionCountChanged(int count);
    // The queue is done with the record: the service answered it (success, or the bad
    // request that drops it), or it was dropped as not addressable.
    void recordFinished(const OrderRequestModel &record);

private:
    // Answers the journal id the admission hook gave the record.
    qint64 enqueue(const OrderRequestModel &record);
    void onTick();
    void onRequestComplete(OrderActionRequest *request, const RequestCompleteEvent &event);
    void dropUnanswerable(const OrderRequestModel &record);
    // A 400: dropped, unless its answer shows the service had carried out an earlier attempt.
    // `answer` is the refusal's body as the completion already read it.
    void onRefused(const OrderRequestModel &record, const OrderServiceEvent &answer);
    // `carriedOut`, when the service's answer told: whether the action stands done.
    void dispatchDropped(const OrderRequestModel &record, const std::optional<bool> &carriedOut);
    void dispatchAttemptFailed(const OrderRequestModel &record);
    bool inFlightFor(const QString &orderId) const;
    // Back in the queue after a failed attempt: at the end, the order's later actions
    // behind it.
    void requeue(const OrderRequestModel &record);
    // The order's status in a refusal's answer, when the answer is about this action's order
    // and names a known status that is no longer pending.
    static std::optional<QString> standingStatus(
        const OrderRequestModel &record, const OrderServiceEvent &answer);
    OrderActionRequest *makeRequestObject();
    void notePendingCount();

    QString _userName;
    QString _password;
    QList<OrderRequestModel> standbyQueue;
    QList<OrderActionRequest *> requestQueue;
    std::map<OrderActionRequest *, OrderRequestModel> processingQueue;
    std::map<OrderActionRequest *, EventDispatcher::Handle> listenerHandles;
    Timer *standbyQueueTimer = nullptr;
    int _lastPendingCount = 0;
    std::function<void(OrderRequestModel &)> _admissionHook;
};
