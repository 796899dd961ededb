import QtQuick
import QtQuick.Controls

// One row of the details view's product list: its text and a separator line below it.
Item {
    id: row
    objectName: "orderPopupItem"
    property string text: ""
    property bool large: true
    implicitHeight: label.implicitHeight + 16

    Label {
        id: label
        objectName: "rowLabel"
        anchors {
            left: parent.left
            right: parent.right
            verticalCenter: parent.verticalCenter
        }
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        text: row.text
        wrapMode: Text.WordWrap
        font.pixelSize: row.large ? 20 : 16
        color: "#263238"
    }
    Rectangle {
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        height: 1
        color: "#E0E0E0"
    }
}
