#pragma once

#include "OrderWindowPolicy.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class OrderPresenter;
class OrdersListPresenter;
class TabletAppController;
Q_MOC_INCLUDE("control/TabletAppController.h")
Q_MOC_INCLUDE("presenter/OrderPresenter.h")
Q_MOC_INCLUDE("presenter/OrdersListPresenter.h")

// The orders screen's rules, which its QML only lays out: when an order's details open
// (a tap under `popupOnNewOrderMode` 1 and 2; the newest new order by itself under 2, once,
// never over an open pop-up, and only after a choice pop-up is closed), when signing out
// asks first, and where the desktop window goes (OrderWindowPolicy). It follows the
// controller and the queue only while the screen is shown; the settings are read at each
// event, so a change in the settings screen holds at once.
class OrdersScreenPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TabletAppController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(OrdersListPresenter *orders READ orders WRITE setOrders NOTIFY ordersChanged)
    Q_PROPERTY(bool listening READ listening WRITE setListening NOTIFY listeningChanged)
    Q_PROPERTY(bool detailsOpen READ detailsOpen WRITE setDetailsOpen NOTIFY detailsOpenChanged)
    Q_PROPERTY(bool choiceOpen READ choiceOpen WRITE setChoiceOpen NOTIFY choiceOpenChanged)
    Q_PROPERTY(OrderWindowPolicy *windowPolicy READ windowPolicy CONSTANT)

public:
    using QObject::QObject;

    TabletAppController *controller() const;
    void setController(TabletAppController *controller);
    OrdersListPresenter *orders() const;
    void setOrders(OrdersListPresenter *orders);
    bool listening() const { return _listening; }
    void setListening(bool listening);
    // Whether the details pop-up is open; the screen says so as it opens and closes it.
    bool detailsOpen() const { return _detailsOpen; }
    void setDetailsOpen(bool open);
    // Whether a choice pop-up (accept time, reject reason) is open.
    bool choiceOpen() const { return _choiceOpen; }
    void setChoiceOpen(bool open);
    OrderWindowPolicy *windowPolicy() { return &_windowPolicy; }

    // New orders wait ("newOrderReadyEvent"): the window comes forward and the newest may open.
    Q_INVOKABLE void newOrdersWaiting();
    // Staff tapped an order ("orderDetailsReady").
    Q_INVOKABLE void orderTapped(OrderPresenter *presenter);
    // Whether signing out now would lose something: new orders or cash top-ups waiting
    // (their alert stops and they go unanswered) or order actions that have not yet reached
    // the service.
    Q_INVOKABLE bool signOutNeedsConfirmation() const;

signals:
    void controllerChanged();
    void ordersChanged();
    void listeningChanged();
    void detailsOpenChanged();
    void choiceOpenChanged();
    // The screen opens the details of `presenter` now, unless a pop-up is open already.
    void detailsWanted(OrderPresenter *presenter);

private:
    void offerNewestOrder();
    void orderLeftNewOrders();

    QPointer<TabletAppController> _controller;
    QPointer<OrdersListPresenter> _orders;
    QMetaObject::Connection _newOrderReady;
    QMetaObject::Connection _allServiced;
    QMetaObject::Connection _leftNewOrders;
    OrderWindowPolicy _windowPolicy;
    // The new order offered last: each is offered once.
    QPointer<OrderPresenter> _lastOffered;
    bool _listening = false;
    bool _detailsOpen = false;
    bool _choiceOpen = false;
    // A new order came in while a choice pop-up was open: its offer waits for the close.
    bool _offerWaitsForChoice = false;
};
