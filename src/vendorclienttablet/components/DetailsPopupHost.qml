pragma ComponentBehavior: Bound
import QtQuick
import com.corvella.vendor

// Holds the orders screen's one details pop-up: opens it for an order, never a second over
// an open one, and closes it when it asks to go or staff sign out.
QtObject {
    id: host
    property OrderDetailsPopup popup: null
    // The screen the pop-up opens over, and its layout variant.
    property Item screen: null
    property string variant: "landscapeTablet"
    property OrderChoices choices: null

    function open(orderPresenter: OrderPresenter): bool {
        if (!orderPresenter || popup)
            return false;
        const opened = detailsComponent.createObject(screen, {
                "variant": variant,
                "choices": choices
            }) as OrderDetailsPopup;
        if (!opened)
            return false;
        popup = opened;
        opened.popupEvent.connect(type => {
                if (type === "RemovePopup" && host.popup === opened)
                    host.close();
            });
        opened.loadPresenter(orderPresenter);
        opened.open();
        return true;
    }

    function close(): void {
        const closing = popup;
        popup = null;
        if (closing) {
            closing.close();
            closing.destroy();
        }
    }

    readonly property Component detailsComponent: Component {
        OrderDetailsPopup {
        }
    }
}
