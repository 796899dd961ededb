import QtQuick
import QtQuick.Controls
import com.corvella.vendor
import QtQuick.Layouts

// One choice of a choice pop-up: a full-width button, easy to hit with a finger.
AccessibleButton {
    id: choice
    property bool emphasised: false
    Layout.fillWidth: true
    // A choice too long for a phone's width takes a second line, and the button grows.
    Layout.preferredHeight: Math.max(56, contentItem.implicitHeight + 16)
    font.pixelSize: 20
    font.bold: emphasised
    // Keyboard: Tab reaches it (a tap does not take the focus), Space, Enter and Return press it.
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 8
        color: choice.pressed ? "#CFD8DC" : (choice.emphasised ? "#E8F5EC" : "#F4F6F7")
        border.color: choice.emphasised ? "#2E9E4F" : "#B0BEC5"
        border.width: 1
    }
    contentItem: Text {
        text: choice.text
        font: choice.font
        color: "#263238"
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        leftPadding: 8
        wrapMode: Text.Wrap
    }
    FocusRing {
        target: choice.background
        shown: choice.visualFocus
    }
}
