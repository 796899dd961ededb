pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The keys of the desktop window. The keys are the same in every language; their names are
// those printed on the language's keyboards.
Column {
    id: shortcutList

    property bool compact: false
    readonly property var shortcuts: [{
            "keys": qsTr("Tab, Shift+Tab", "key names"),
            "action": qsTr("Move to the next or the previous control")
        }, {
            "keys": qsTr("Up, Down", "key names"),
            "action": qsTr("Choose an order in the list")
        }, {
            "keys": qsTr("Enter", "key name"),
            "action": qsTr("Show the chosen order's details")
        }, {
            "keys": qsTr("A", "key name"),
            "action": qsTr("Accept the chosen order")
        }, {
            "keys": qsTr("R", "key name"),
            "action": qsTr("Reject the chosen order")
        }, {
            "keys": qsTr("Escape", "key name"),
            "action": qsTr("Close the pop-up")
        }]

    spacing: 4
    Repeater {
        model: shortcutList.shortcuts
        Row {
            required property var modelData
            spacing: 12
            width: shortcutList.width
            Label {
                width: shortcutList.compact ? 80 : 150
                text: parent.modelData.keys
                font.pixelSize: shortcutList.compact ? 12 : 16
                font.bold: true
                color: "#263238"
            }
            Label {
                width: parent.width - x
                text: parent.modelData.action
                wrapMode: Text.WordWrap
                font.pixelSize: shortcutList.compact ? 12 : 16
                color: "#333333"
            }
        }
    }
}
