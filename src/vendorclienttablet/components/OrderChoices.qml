import QtQuick
import QtQuick.Controls
import com.corvella.vendor
import "OrderActions.js" as OrderActions

// The choice pop-ups of the orders screen: accept with a time, reject with a reason. A list
// entry or the details view asks for one and hands over its order; the pop-up belongs to the
// screen and stays bound to that order, so it survives the list changing under it, the
// selection moving and the details view being replaced, and its answer reaches the order it
// was opened for. It closes by itself, sending nothing, once the order stops waiting for staff.
Item {
    id: choices
    objectName: "orderChoices"

    // The open pop-up and the choice it stands for; null while none is open.
    property var popup: null
    property OrderChoice choice: null
    readonly property bool open: popup !== null

    // A choice was made and sent to `orderPresenter`.
    signal chosen(var orderPresenter)

    function askAcceptTime(orderPresenter) {
        return ask(acceptComponent, "AcceptWithTime", orderPresenter);
    }
    function askRejectReason(orderPresenter) {
        return ask(rejectComponent, "RejectWithReason", orderPresenter);
    }

    // One choice at a time: they are modal, so a second one could only come from code.
    function ask(component, kind, orderPresenter) {
        if (!orderPresenter || popup)
            return null;
        const bound = choiceComponent.createObject(choices, {
                "order": orderPresenter,
                "kind": kind
            });
        if (!bound)
            return null;
        if (!bound.open) {
            bound.destroy();
            return null;
        }
        const opened = OrderActions.openPopup(component, Overlay.overlay, {
                "orderNumber": orderPresenter.orderId_display
            }, popupEvent);
        if (!opened) {
            bound.destroy();
            return null;
        }
        choice = bound;
        popup = opened;
        return opened;
    }

    function popupEvent(type, from) {
        if (from !== popup)
            return;
        const bound = choice;
        let sent = false;
        if (type === "AcceptWithTime")
            sent = bound.choose(from.selectedTimeMins);
        else if (type === "RejectWithReason")
            sent = bound.choose(from.selectedReason);
        else
            bound.dismiss();
        end();
        if (sent)
            chosen(bound.order);
    }

    function end() {
        if (!popup)
            return;
        OrderActions.removePopup(popup);
        popup = null;
        const bound = choice;
        choice = null;
        bound.destroy();
    }

    Component.onDestruction: end()

    Connections {
        target: choices.choice
        function onOpenChanged() {
            if (choices.choice && !choices.choice.open)
                choices.end();
        }
    }

    Component {
        id: choiceComponent
        OrderChoice {
        }
    }
    Component {
        id: acceptComponent
        AcceptWithTimePopup {
        }
    }
    Component {
        id: rejectComponent
        RejectWithReasonPopup {
        }
    }
}
