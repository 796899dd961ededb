import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// A navigation button of the orders screen's dark top bar.
AccessibleButton {
    id: button
    implicitHeight: 48
    implicitWidth: Math.max(48, contentItem.implicitWidth + 28)
    // Keyboard: Tab reaches it (a tap does not take the focus), Space, Enter and Return press it.
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    font.pixelSize: 18
    font.bold: true
    opacity: enabled ? 1 : 0.4
    contentItem: Text {
        text: button.text
        font: button.font
        color: "#FFFFFF"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        color: button.pressed ? "#455A64" : (button.hovered ? "#37474F" : "transparent")
        border.color: "#607D8B"
        border.width: 1
    }
    FocusRing {
        target: button.background
        shown: button.visualFocus
    }
}
