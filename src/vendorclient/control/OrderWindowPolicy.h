#pragma once

#include <QObject>

// When the orders screen moves the desktop window: forward, and kept in front, while new
// orders wait (`bringToFrontOnNewOrders`); let go once none waits; minimised after the last
// waiting order is answered or none waits any more (`sendToBackOnOrderAcceptReject`). The
// settings are read again at each event, so a change in the settings screen holds at once.
// Every wave of new orders brings the window forward again, even one that staff pushed
// back; a window already sent back is not minimised a second time until new orders have
// brought it forward. Without a desktop window (phones, tablets) nothing moves, and a
// full-screen window (the kiosk) is let go but never minimised (WindowControl).
class OrderWindowPolicy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool windowInFront READ windowInFront NOTIFY windowMoved)
    Q_PROPERTY(bool windowSentBack READ windowSentBack NOTIFY windowMoved)
public:
    using QObject::QObject;

    // New orders wait for an answer.
    Q_INVOKABLE void newOrdersWaiting();
    // Staff answered an order (accepted or rejected it, or it expired); `newOrdersRemain`
    // tells whether others still wait.
    Q_INVOKABLE void orderAnswered(bool newOrdersRemain);
    // No new order waits any more, as the service reports.
    Q_INVOKABLE void allOrdersServiced();

    bool windowInFront() const { return _inFront; }
    bool windowSentBack() const { return _sentBack; }

signals:
    void windowMoved();

private:
    void sendBack();

    bool _inFront = false;
    bool _sentBack = false;
};
