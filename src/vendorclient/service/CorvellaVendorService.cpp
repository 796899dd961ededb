#include "CorvellaVendorService.h"

#include "Logging.h"
#include "event/OrderServiceEvent.h"
#include "service/OrderActionRequestManager.h"
#include "service/ReportRequestManager.h"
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
}

CorvellaVendorService::~CorvellaVendorService()
{
    subscriptions.clear();
}

void CorvellaVendorService::forwardEventsOf(EventDispatcher *manager)
{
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

void CorvellaVendorService::sendOrderAccepted(const QString &orderId, qint32 minutes)
{
    actionReqMgr->sendOrderAccepted(orderId, minutes);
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
    return actionReqMgr->pendingActionCount();
}

void CorvellaVendorService::setNewestOrderIdSource(OrdersListRequestManager::NewestOrderIdSource source)
{
    orderReqMgr->setNewestOrderIdSource(std::move(source));
}
