#pragma once

#include "EventDispatcher.h"
#include "service/AcceptTimeStore.h"
#include "service/ActionJournal.h"
#include "service/OrdersListRequestManager.h"
#include "service/request/OrderRequestModel.h"

#include <QPointer>
#include <QString>
#include <optional>

class OrderActionRequestManager;
class ReportRequestManager;
class VendorSettings;

// The one object through which the client talks to the ordering service, made for one
// vendor account at each sign-in attempt. It owns the orders polling, the order action
// queue and the report requests, starts and stops them together, and re-emits every event
// of theirs unchanged (OrderServiceEvent) to its own listeners.
class CorvellaVendorService : public EventDispatcher
{
    Q_OBJECT
public:
    CorvellaVendorService(const QString &userName, const QString &password, QObject *parent = nullptr);
    ~CorvellaVendorService() override;

    void startService();
    void stopService();

    bool isOpen() const { return _isOpen; }
    // Adjusts the polling period when the value changes.
    void setIsOpen(bool open);
    QString vendorId() const { return _vendorId; }
    // Also written into the settings record, which is then saved.
    void setVendorId(const QString &vendorId);

    void sendGlobalWaitTime(qint32 minutes = 0);
    // minutes -1: no preparation time. Answers the action's journal entry (0: none), for
    // noteDocketWritten.
    qint64 sendOrderAccepted(const QString &orderId, qint32 minutes = -1);
    // Whether actions go through a journal (which may since have stopped recording them).
    bool usesJournal() const { return _journal != nullptr; }
    // No reason (std::nullopt) sends {}; the empty text is a reason and is sent.
    void sendOrderRejected(const QString &orderId, const std::optional<QString> &reason = std::nullopt);
    void sendOrderReady(const QString &orderId);
    void sendOrderTopup(const QString &orderId);

    void getTodaysOrderSummary();
    void getYesterdaysOrderSummary();
    void getAccruedOrderSummary();

    // Cancels the outstanding polling request, if any.
    void cancelRequest();

    // Order actions waiting or in flight, and those restored from the journal that have not
    // yet joined the queue; pendingActionCountChanged follows every change.
    int pendingActionCount() const;

    // The journal's entries of this account and service, taken before the last stop of the
    // client; empty once taken.
    QList<JournalEntry> takeRestoredActions();
    // Puts restored actions into the queue, ahead of every action waiting, in their order.
    void queueRestoredActions(const QList<JournalEntry> &entries);
    // The accept of the order that waits has had its docket (`docket`, the file written;
    // empty when none could be): kept with the action, and on disk, until its final answer.
    void noteDocketWritten(const QString &orderId, qint64 journalId, const QString &docket);
    // The order's earliest action still waiting or in flight, if any.
    std::optional<OrderRequestModel> actionFor(const QString &orderId) const;
    // A confirmed sign-out: the actions still waiting are given up, on disk too.
    void dropWaitingActions();
    // What is kept of the order's accept: the moment staff took it on this client, or the
    // moment it was first seen accepted; absent without a journal.
    std::optional<AcceptTime> acceptTimeOf(const QString &orderId) const;

    // Where polling takes the newest order identifier from (default: the application
    // model's orders list presenter).
    void setNewestOrderIdSource(OrdersListRequestManager::NewestOrderIdSource source);

    OrderActionRequestManager *orderActionRequestManager() const { return actionReqMgr; }
    ReportRequestManager *reportRequestManager() const { return reportReqMgr; }

signals:
    void pendingActionCountChanged(int count);

private:
    void forwardEventsOf(EventDispatcher *manager);
    void journalAction(OrderRequestModel &record);
    void onRecordFinished(const OrderRequestModel &record);

    QString _userName;
    QString _password;
    bool _isOpen = true;
    QString _vendorId;
    QPointer<VendorSettings> vendorSettings;
    OrderActionRequestManager *actionReqMgr = nullptr;
    OrdersListRequestManager *orderReqMgr = nullptr;
    ReportRequestManager *reportReqMgr = nullptr;
    EventSubscriptions subscriptions;
    QPointer<ActionJournal> _journal;
    QString _serviceAddress;
    QList<JournalEntry> _restored;
    std::optional<AcceptTimeStore> _acceptTimes;
};
