/*
 * Decides in press() whether an action goes to the order at once or staff are asked first. Top-up
 * and ready are sent whatever the modes say; accept and reject look at `_sendsAtOnce` first, then
 * at the modes last given to setModes(). Ask sends nothing, so the caller has to put the choice to
 * staff.
 */
#include "OrderActionPolicy.h"

#include "presenter/OrderPresenter.h"
#include "settings/VendorSettings.h"

void OrderActionPolicy::setSendsAtOnce(bool value)
{
    if (_sendsAtOnce == value)
        return;
    _sendsAtOnce = value;
    emit sendsAtOnceChanged();
}

void OrderActionPolicy::setKeepsSettings(bool value)
{
    if (_keepsSettings == value)
        return;
    _keepsSettings = value;
    emit keepsSettingsChanged();
}

void OrderActionPolicy::readSettings()
{
    // Without settings the last modes stay, at first 0 for both, and `_settingsRead` is left
    // alone, so a later press can try again.
    if (const VendorSettings *settings = VendorSettings::loadOrCreate())
        setModes(settings->popupOnAcceptOrderMode(), settings->popupOnRejectOrderMode(),
            settings->globalWaitTimeMins());
}

void OrderActionPolicy::setModes(int acceptMode, int rejectMode, int waitTimeMins)
{
    _acceptMode = acceptMode;
    _rejectMode = rejectMode;
    _waitTimeMins = waitTimeMins;
    _settingsRead = true;
}

OrderActionPolicy::Outcome OrderActionPolicy::press(OrderPresenter *order, const QString &action)
{
    if (!order)
        return Nothing;
    if (action == OrderPresenter::ACTION_TOPUP) {
        order->sendTopupAccept();
        return Sent;
    }
    if (action == OrderPresenter::ACTION_READY) {
        order->sendOrderReady();
        return Sent;
    }
    const bool accept = action == OrderPresenter::ACTION_ACCEPT;
    if (!accept && action != OrderPresenter::ACTION_REJECT)
        return Nothing;
    if (_sendsAtOnce) {
        if (accept)
            order->sendOrderAccept(0);
        else
            order->sendOrderReject();
        return Sent;
    }
    // A view that keeps its settings still loads them here if none were read yet.
    if (!_keepsSettings || !_settingsRead)
        readSettings();
    if (accept) {
        switch (_acceptMode) {
        case 0:
            order->sendOrderAccept(0);
            return Sent;
        case 1:
            order->sendOrderAccept(_waitTimeMins);
            return Sent;
        case 2:
            return Ask;
        default:
            return Nothing;
        }
    }
    // The numbers differ from the accept modes: 1 asks here, while for an accept 1 sends with the
    // set wait time and 2 asks.
    switch (_rejectMode) {
    case 0:
        order->sendOrderReject();
        return Sent;
    case 1:
        return Ask;
    default:
        return Nothing;
    }
}
