#pragma once

#include <QObject>
#include <QString>

class StatusAreaPresenter;

// Tells staff that dockets are not reaching the printer: one notice in the status area that
// names the last order whose docket was not written, why, and how many were lost since staff
// last closed the notice. Lives as long as the status area, across sign-ins.
class DocketFailureNotice : public QObject
{
    Q_OBJECT
public:
    static inline const QString KEY = QStringLiteral("docket");

    explicit DocketFailureNotice(StatusAreaPresenter *statusArea, QObject *parent = nullptr);

    // "Dockets not written: 3, last for order 137: the docket folder is read-only"
    void noteNotWritten(const QString &orderId, const QString &reason);

private:
    StatusAreaPresenter *_statusArea;
    int _lost = 0;
};
