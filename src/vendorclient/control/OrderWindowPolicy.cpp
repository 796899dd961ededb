/*
 * Moves the desktop window as orders come and go and records the last move in two flags: bringing
 * it forward clears the sent-back flag and sending it back clears the in-front flag, so both are
 * never true at once.
 */
#include "OrderWindowPolicy.h"

#include "WindowControl.h"
#include "settings/VendorSettings.h"

void OrderWindowPolicy::newOrdersWaiting()
{
    WindowControl *window = WindowControl::instance();
    const VendorSettings *s = VendorSettings::loadOrCreate();
    if (!s || !s->bringToFrontOnNewOrders() || !window->hasDesktopWindow())
        return;
    window->bringToFront();
    _inFront = true;
    _sentBack = false;
    emit windowMoved();
}

void OrderWindowPolicy::orderAnswered(bool newOrdersRemain)
{
    const VendorSettings *s = VendorSettings::loadOrCreate();
    if (s && s->sendToBackOnOrderAcceptReject() && !newOrdersRemain)
        sendBack();
}

void OrderWindowPolicy::allOrdersServiced()
{
    WindowControl *window = WindowControl::instance();
    if (!window->hasDesktopWindow())
        return;
    // The hold is released whatever the settings now say, so one taken before the bring-to-front
    // setting was switched off still ends.
    if (_inFront) {
        window->releaseFront();
        _inFront = false;
        emit windowMoved();
    }
    const VendorSettings *s = VendorSettings::loadOrCreate();
    if (s && s->sendToBackOnOrderAcceptReject())
        sendBack();
}

void OrderWindowPolicy::sendBack()
{
    WindowControl *window = WindowControl::instance();
    if (_sentBack || !window->hasDesktopWindow())
        return;
    window->sendToBack();
    _sentBack = true;
    _inFront = false;
    emit windowMoved();
}
