/*
 * Counts the dockets that were not written and shows the running count under one status area key,
 * until a dismissal of that key restarts it.
 */
#include "DocketFailureNotice.h"

#include "presenter/OrderPresenter.h"
#include "presenter/StatusAreaPresenter.h"

DocketFailureNotice::DocketFailureNotice(StatusAreaPresenter *statusArea, QObject *parent)
    : QObject(parent)
    , _statusArea(statusArea)
{
    // Dismissals of other notices arrive here too and must leave the count alone.
    connect(_statusArea, &StatusAreaPresenter::dismissed, this, [this](const QString &key) {
        if (key == KEY)
            _lost = 0;
    });
}

void DocketFailureNotice::noteNotWritten(const QString &orderId, const QString &reason)
{
    // Raised before the text is built, so the first failure reads 1.
    ++_lost;
    _statusArea->show(KEY,
        tr("Dockets not written: %1, last for order %2: %3")
            .arg(QString::number(_lost), OrderPresenter::displayNumber(orderId), reason),
        StatusAreaPresenter::Level::Warning, true);
}
