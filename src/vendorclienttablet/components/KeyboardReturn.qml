import QtQuick
import QtQuick.Controls

// Gives the keyboard focus back where it was when `popup` opened, once it closes: a pop-up
// that closes leaves the focus on the window, and the keyboard would have to find its way
// back to the order it was on. Put one inside each pop-up.
QtObject {
    id: back
    property Popup popup: null
    // Where the focus was, and whether it showed (it came by the keyboard).
    property Item item: null
    property bool shown: false

    readonly property Connections watcher: Connections {
        target: back.popup
        function onAboutToShow() {
            const overlay = back.popup.parent;
            const window = overlay ? overlay.Window.window : null;
            back.item = window ? window.activeFocusItem : null;
            // Only controls have `visualFocus`: another item counts as not showing it.
            back.shown = back.item instanceof Control && (back.item as Control).visualFocus;
        }
        function onClosed() {
            const item = back.item;
            back.item = null;
            if (item && item.visible && item.enabled)
                item.forceActiveFocus(back.shown ? Qt.TabFocusReason : Qt.OtherFocusReason);
        }
    }
}
