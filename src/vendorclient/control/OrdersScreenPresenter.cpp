/*
 * Turns signals from the controller and the order queue into window moves and requests to open an
 * order's details. News of a new order moves the window first and then offers the newest order,
 * which is shown, put off or dropped by the mode and the pop-ups open. The screen reports back
 * through setDetailsOpen() and setChoiceOpen(), and those flags steer the next offer.
 */
#include "OrdersScreenPresenter.h"

#include "control/TabletAppController.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "settings/VendorSettings.h"

namespace {
// `popupOnNewOrderMode`: 1 opens the details on a tap, 2 also by itself for a new order.
constexpr int OPEN_ON_TAP = 1;
constexpr int OPEN_FOR_NEW_ORDERS = 2;

int newOrderMode()
{
    const VendorSettings *settings = VendorSettings::loadOrCreate();
    // Without settings the mode is 0, so neither a tap nor a new order opens anything.
    return settings ? settings->popupOnNewOrderMode() : 0;
}
} // namespace

TabletAppController *OrdersScreenPresenter::controller() const
{
    return _controller;
}

OrdersListPresenter *OrdersScreenPresenter::orders() const
{
    return _orders;
}

void OrdersScreenPresenter::setController(TabletAppController *controller)
{
    if (_controller == controller)
        return;
    // Without this a replaced controller would go on moving the window.
    disconnect(_newOrderReady);
    disconnect(_allServiced);
    _controller = controller;
    if (controller) {
        _newOrderReady = connect(controller, &TabletAppController::newOrderReady, this, [this] {
            if (_listening)
                newOrdersWaiting();
        });
        _allServiced = connect(controller, &TabletAppController::allOrdersServiced, this, [this] {
            if (_listening)
                _windowPolicy.allOrdersServiced();
        });
    }
    emit controllerChanged();
}

void OrdersScreenPresenter::setOrders(OrdersListPresenter *orders)
{
    if (_orders == orders)
        return;
    disconnect(_leftNewOrders);
    _orders = orders;
    if (orders)
        _leftNewOrders = connect(orders, &OrdersListPresenter::orderLeftNewOrders, this,
            &OrdersScreenPresenter::orderLeftNewOrders);
    emit ordersChanged();
}

void OrdersScreenPresenter::setListening(bool listening)
{
    if (_listening == listening)
        return;
    // Signals that arrive while this is false are dropped, not kept: turning it on replays
    // nothing.
    _listening = listening;
    emit listeningChanged();
}

void OrdersScreenPresenter::setDetailsOpen(bool open)
{
    if (_detailsOpen == open)
        return;
    _detailsOpen = open;
    emit detailsOpenChanged();
}

void OrdersScreenPresenter::setChoiceOpen(bool open)
{
    if (_choiceOpen == open)
        return;
    _choiceOpen = open;
    emit choiceOpenChanged();
    // The offer runs all its checks again, since the newest order may have changed while the
    // choice was open.
    if (!open && _offerWaitsForChoice) {
        _offerWaitsForChoice = false;
        offerNewestOrder();
    }
}

void OrdersScreenPresenter::newOrdersWaiting()
{
    _windowPolicy.newOrdersWaiting();
    offerNewestOrder();
}

void OrdersScreenPresenter::offerNewestOrder()
{
    if (newOrderMode() != OPEN_FOR_NEW_ORDERS || !_orders)
        return;
    if (_choiceOpen) {
        _offerWaitsForChoice = true;
        return;
    }
    OrderPresenter *newest = _orders->getNewestNewOrder();
    if (!newest || _detailsOpen || newest == _lastOffered)
        return;
    // _detailsOpen is false here, so the check below sees true only if a handler calls
    // setDetailsOpen(true) during the emit itself.
    emit detailsWanted(newest);
    // Offered once it showed: one that could not open is offered again with the next news.
    if (_detailsOpen)
        _lastOffered = newest;
}

void OrdersScreenPresenter::orderTapped(OrderPresenter *presenter)
{
    const int mode = newOrderMode();
    if (presenter && !_detailsOpen && (mode == OPEN_ON_TAP || mode == OPEN_FOR_NEW_ORDERS))
        emit detailsWanted(presenter);
}

void OrdersScreenPresenter::orderLeftNewOrders()
{
    // With no queue set, orders count as still waiting.
    if (_listening)
        _windowPolicy.orderAnswered(!_orders || _orders->containsNewOrder());
}

bool OrdersScreenPresenter::signOutNeedsConfirmation() const
{
    return (_controller && _controller->pendingActionCount() > 0)
        || (_orders && (_orders->containsNewOrder() || _orders->waitingTopupCount() > 0));
}
