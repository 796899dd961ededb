#include "CorvellaVendorService.h"

#include "Clock.h"
#include "Logging.h"
#include "RuntimeConfig.h"
#include "event/OrderServiceEvent.h"
#include "service/OrderActionRequestManager.h"
#include "service/ReportRequestManager.h"
#include "service/request/OrderActionRequest.h"
#include "settings/VendorSettings.h"

CorvellaVendorService::CorvellaVendorService(
    const QString &userName, const QString &password, QObject *parent)
    : EventDispatcher(parent)
    , _userName(userName)
    , _password(password)
{
    actionReqMgr = new OrderActionRequestManager(userName, password, this);
    orderReqMgr = new OrdersListRequestManager(userName, password, this);
    reportReqMgr = new ReportRequestManager(userName, password, this);
    forwardEventsOf(actionReqMgr);
    forwardEventsOf(orderReqMgr);
    forwardEventsOf(reportReqMgr);
    connect(actionReqMgr, &OrderActionRequestManager::pendingActionCountChanged, this,
        &CorvellaVendorService::pendingActionCountChanged);
    vendorSettings = VendorSettings::shared();

    _serviceAddress = RuntimeConfig::apiHost();
    _journal = ActionJournal::instance();
    if (_journal) {
        _acceptTimes.emplace(_journal, _userName, _serviceAddress);
        AcceptTimeStore::setCurrent(&*_acceptTimes);
        _restored = _journal->restore(_userName, _serviceAddress);
        actionReqMgr->setAdmissionHook([this](OrderRequestModel &record) { journalAction(record); });
        connect(actionReqMgr, &OrderActionRequestManager::recordFinished, this,
            &CorvellaVendorService::onRecordFinished);
    }
}

CorvellaVendorService::~CorvellaVendorService()
{
    subscriptions.clear();
    if (_acceptTimes && AcceptTimeStore::current() == &*_acceptTimes)
        AcceptTimeStore::setCurrent(nullptr);
}

void CorvellaVendorService::forwardEventsOf(EventDispatcher *manager)
{
    // One subscription per manager and event type; a type absent from allTypes() would not get
    // past this object.
    for (const QString &type : OrderServiceEvent::allTypes())
        subscriptions.add(manager, type, [this](const Event &e) { dispatchEvent(e); });
}

void CorvellaVendorService::startService()
{
    qCInfo(lcService).noquote() << QStringLiteral("Starting vendor service...");
    orderReqMgr->startService();
    actionReqMgr->startQueueManager();
    qCInfo(lcService).noquote() << QStringLiteral("Vendor service started.");
}

void CorvellaVendorService::stopService()
{
    qCInfo(lcService).noquote() << QStringLiteral("Stopping vendor service...");
    orderReqMgr->stopService();
    // Ends the timer that takes up waiting actions but leaves them queued, so a later startService
    // goes on with them.
    actionReqMgr->stopQueueManager();
    qCInfo(lcService).noquote() << QStringLiteral("Vendor service stopped.");
}

void CorvellaVendorService::setIsOpen(bool open)
{
    _isOpen = open;
    orderReqMgr->setIsOpen(open);
}

void CorvellaVendorService::setVendorId(const QString &vendorId)
{
    _vendorId = vendorId;
    // The pointer is weak and may be null by now, so the record is asked for again. Without one
    // the id is kept in memory only.
    if (!vendorSettings)
        vendorSettings = VendorSettings::shared();
    if (!vendorSettings)
        return;
    vendorSettings->setVendorId(vendorId);
    VendorSettings::save();
}

void CorvellaVendorService::sendGlobalWaitTime(qint32 minutes)
{
    orderReqMgr->sendGlobalWaitTime(minutes);
}

qint64 CorvellaVendorService::sendOrderAccepted(const QString &orderId, qint32 minutes)
{
    return actionReqMgr->sendOrderAccepted(orderId, minutes);
}

void CorvellaVendorService::sendOrderRejected(const QString &orderId, const std::optional<QString> &reason)
{
    actionReqMgr->sendOrderRejected(orderId, reason);
}

void CorvellaVendorService::sendOrderReady(const QString &orderId)
{
    actionReqMgr->sendOrderReady(orderId);
}

void CorvellaVendorService::sendOrderTopup(const QString &orderId)
{
    actionReqMgr->sendTopupOrder(orderId);
}

void CorvellaVendorService::getTodaysOrderSummary()
{
    reportReqMgr->getTodaysOrderSummary();
}

void CorvellaVendorService::getYesterdaysOrderSummary()
{
    reportReqMgr->getYesterdaysOrderSummary();
}

void CorvellaVendorService::getAccruedOrderSummary()
{
    reportReqMgr->getAccruedOrderSummary();
}

void CorvellaVendorService::cancelRequest()
{
    orderReqMgr->cancelRequest();
}

int CorvellaVendorService::pendingActionCount() const
{
    return actionReqMgr->pendingActionCount() + int(_restored.size());
}

// Written down before the action joins the queue: a crash from here on loses nothing.
void CorvellaVendorService::journalAction(OrderRequestModel &record)
{
    if (!_journal)
        return;
    JournalEntry entry;
    entry.userName = _userName;
    entry.serviceAddress = _serviceAddress;
    entry.orderId = record.orderId;
    entry.action = record.action;
    if (record.hasOrderEstimatedWaitTime())
        entry.minutes = record.orderEstimatedWaitTimeMinutes;
    entry.reason = record.rejectReason;
    entry.takenAt = Clock::wallNow();
    record.journalId = _journal->record(entry);
    // The promised time counts from the moment staff took the accept, kept as durably as
    // the accept itself.
    if (record.action == OrderActionRequest::ACCEPT)
        _acceptTimes->keep(record.orderId, { entry.takenAt, entry.minutes, false });
}

void CorvellaVendorService::onRecordFinished(const OrderRequestModel &record)
{
    if (_journal)
        _journal->remove(record.journalId);
}

QList<JournalEntry> CorvellaVendorService::takeRestoredActions()
{
    return std::exchange(_restored, {});
}

void CorvellaVendorService::queueRestoredActions(const QList<JournalEntry> &entries)
{
    QList<OrderRequestModel> records;
    for (const JournalEntry &entry : entries) {
        OrderRequestModel record = actionReqMgr->makeRecord(entry.action, entry.orderId);
        record.orderEstimatedWaitTimeMinutes = entry.minutes.value_or(OrderRequestModel::NO_WAIT_TIME);
        record.rejectReason = entry.reason;
        record.journalId = entry.id;
        record.docket = entry.docket;
        records << record;
        // A journal of a client that kept no accept times still has the moment of the accept.
        if (entry.action == OrderActionRequest::ACCEPT && _acceptTimes)
            _acceptTimes->keepIfMissing(entry.orderId, { entry.takenAt, entry.minutes, false });
    }
    actionReqMgr->restoreRecords(records);
}

void CorvellaVendorService::noteDocketWritten(const QString &orderId, qint64 journalId, const QString &docket)
{
    actionReqMgr->noteDocket(orderId, docket);
    if (_journal)
        _journal->markDocketWritten(journalId, docket);
}

std::optional<OrderRequestModel> CorvellaVendorService::actionFor(const QString &orderId) const
{
    return actionReqMgr->actionFor(orderId);
}

void CorvellaVendorService::dropWaitingActions()
{
    // Emptied before the count is announced, so that the number sent out no longer includes
    // restored actions.
    _restored.clear();
    if (_journal)
        _journal->removeAccount(_userName, _serviceAddress);
    emit pendingActionCountChanged(pendingActionCount());
}

std::optional<AcceptTime> CorvellaVendorService::acceptTimeOf(const QString &orderId) const
{
    return _acceptTimes ? _acceptTimes->find(orderId) : std::nullopt;
}

void CorvellaVendorService::setNewestOrderIdSource(OrdersListRequestManager::NewestOrderIdSource source)
{
    orderReqMgr->setNewestOrderIdSource(std::move(source));
}
