/*
 * Shows or removes one notice at each outlet report that arrives between signedIn() and
 * signedOut().
 */
#include "ServiceStatusNotices.h"

#include "presenter/StatusAreaPresenter.h"

ServiceStatusNotices::ServiceStatusNotices(StatusAreaPresenter *area, QObject *parent)
    : QObject(parent)
    , _area(area)
{
}

void ServiceStatusNotices::signedIn()
{
    _signedIn = true;
}

void ServiceStatusNotices::signedOut()
{
    _signedIn = false;
    _area->remove(OUTLET_KEY);
}

void ServiceStatusNotices::outletStateReported(bool isOpen)
{
    // A late report must not put back the notice that signedOut() removed.
    if (!_signedIn)
        return;
    if (isOpen)
        _area->remove(OUTLET_KEY);
    else
        _area->show(OUTLET_KEY, tr(OUTLET_CLOSED_TEXT), StatusAreaPresenter::Level::Warning);
}
