import QtQuick
import QtQuick.Controls
import QtQuick.Window
import vendorclienttablet

// The application window and its navigator; every start begins on the login screen.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true
    title: qsTr("Corvella Vendor")

    onWidthChanged: DeviceInfo.setApplicationSize(width, height)
    onHeightChanged: DeviceInfo.setApplicationSize(width, height)
    Component.onCompleted: DeviceInfo.setApplicationSize(width, height)

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Item {
            Label {
                anchors.centerIn: parent
                text: qsTr("Corvella Vendor")
                font.pixelSize: 32
            }
        }
    }
}
