import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The light bar at the top of the settings screen: the way back and the name.
Rectangle {
    id: header
    objectName: "headerRow"
    property bool compact: false
    signal backWanted

    implicitHeight: compact ? 50 : 70
    color: "#F4F4F4"
    TouchButton {
        objectName: "backButton"
        text: qsTr("Back")
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        onClicked: header.backWanted()
    }
    Label {
        objectName: "logo"
        anchors.centerIn: parent
        text: "Corvella"
        font.pixelSize: header.compact ? 22 : 30
        font.bold: true
        color: "#0584B4"
    }
}
