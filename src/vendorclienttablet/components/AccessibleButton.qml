import QtQuick
import QtQuick.Controls

// A Quick Controls button that assistive technology can press. Qt 6.4's button lists a press
// action but does nothing when a screen reader or a switch device invokes it; here the
// action emits `clicked`, so a tap and the action run the one `onClicked` handler.
Button {
    Accessible.onPressAction: if (enabled)
        clicked()
}
