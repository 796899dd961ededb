/*
 * Fetches sales summaries through one request object and passes successful answers on as
 * REPORT_DATA_RETRIEVED_EVENT. Each getter first cancels what is outstanding, then marks itself as
 * processing and sends; onRequestComplete clears the mark.
 */
#include "ReportRequestManager.h"

#include "Logging.h"
#include "event/OrderServiceEvent.h"
#include "event/RequestCompleteEvent.h"
#include "service/request/ReportRequest.h"

ReportRequestManager::ReportRequestManager(const QString &userName, const QString &password, QObject *parent)
    : EventDispatcher(parent)
    , _userName(userName)
    , _password(password)
{
    reportRequest = new ReportRequest(userName, password, this);
    reportRequest->addEventListener(RequestCompleteEvent::REQUEST_COMPLETE,
        [this](const Event &e) { onRequestComplete(*e.as<RequestCompleteEvent>()); });
}

ReportRequestManager::~ReportRequestManager() = default;

void ReportRequestManager::cancelOutstanding()
{
    // Its cancelled outcome arrives at once and clears the flag.
    if (processingRequest)
        reportRequest->cancelRequest();
}

void ReportRequestManager::getTodaysOrderSummary()
{
    cancelOutstanding();
    // Has to follow cancelOutstanding: the cancelled outcome runs through onRequestComplete during
    // that call and would clear a flag set earlier.
    processingRequest = true;
    reportRequest->getTodaysOrderSummary();
}

void ReportRequestManager::getYesterdaysOrderSummary()
{
    cancelOutstanding();
    processingRequest = true;
    reportRequest->getYesterdaysOrderSummary();
}

void ReportRequestManager::getAccruedOrderSummary()
{
    cancelOutstanding();
    processingRequest = true;
    reportRequest->getAccruedOrderSummary();
}

// Cancelled and failed outcomes clear the flag but send no event, so a listener waiting for a
// report hears nothing of them.
void ReportRequestManager::onRequestComplete(const RequestCompleteEvent &event)
{
    processingRequest = false;
    if (event.isSuccess()) {
        qCDebug(lcService).noquote() << QStringLiteral("Report request completed successfully");
        dispatchEvent(OrderServiceEvent(OrderServiceEvent::REPORT_DATA_RETRIEVED_EVENT, event.responseData));
    }
}
