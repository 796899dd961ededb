#pragma once

#include "EventDispatcher.h"

#include <QString>

class ReportRequest;
class RequestCompleteEvent;

// The sales summaries, one at a time: asking for another while one is outstanding cancels
// the first, so only the answer last asked for is handed on.
class ReportRequestManager : public EventDispatcher
{
    Q_OBJECT
public:
    ReportRequestManager(const QString &userName, const QString &password, QObject *parent = nullptr);
    ~ReportRequestManager() override;

    void getTodaysOrderSummary();
    void getYesterdaysOrderSummary();
    void getAccruedOrderSummary();

    bool isProcessingRequest() const { return processingRequest; }
    ReportRequest *request() const { return reportRequest; }

private:
    void cancelOutstanding();
    void onRequestComplete(const RequestCompleteEvent &event);

    QString _userName;
    QString _password;
    ReportRequest *reportRequest = nullptr;
    bool processingRequest = false;
};
