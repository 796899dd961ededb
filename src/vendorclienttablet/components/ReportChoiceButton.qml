import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// One of the reports screen's three summaries to pick, tinted darker while it is the one shown.
AccessibleButton {
    id: button
    property string choice
    property string selectedChoice
    readonly property bool chosen: choice === selectedChoice
    readonly property int touchSize: 48
    // Words that read at 4.5:1 on either tint (white on the selected blue reaches only 4.2:1);
    // the chosen one is bold besides.
    readonly property color tint: chosen ? "#0584B4" : "#3EC0E9"

    font.pixelSize: 16
    font.bold: chosen
    contentItem: Label {
        text: button.text
        font: button.font
        color: button.chosen ? "#000000" : "#1F1F1F"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitWidth: 120
        implicitHeight: button.touchSize
        radius: 6
        color: button.tint
        opacity: button.down ? 0.8 : 1
    }
    FocusRing {
        target: button.background
        radiusOfTarget: 6
        shown: button.visualFocus
    }
}
