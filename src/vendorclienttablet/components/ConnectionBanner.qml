import QtQuick
import QtQuick.Controls

// Shown while not signed in and after the connection is lost: hard to miss.
Rectangle {
    id: banner
    objectName: "titleBar"
    property string text
    property bool compact: false

    implicitHeight: visible ? Math.max(titleIcon.implicitHeight, titleText.implicitHeight) + 20 : 0
    color: "#C62828"
    // The sign sits beside the title so the title itself keeps its exact words.
    Row {
        anchors.centerIn: parent
        spacing: 10
        Label {
            id: titleIcon
            text: "\u26A0"
            color: "#FFFFFF"
            font.pixelSize: titleText.font.pixelSize
            font.bold: true
        }
        Label {
            id: titleText
            objectName: "titleText"
            width: Math.min(implicitWidth, banner.width - 24 - titleIcon.implicitWidth - 10)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: banner.text
            color: "#FFFFFF"
            font.pixelSize: banner.compact ? 18 : 22
            font.bold: true
        }
    }
}
