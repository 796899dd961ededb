import QtQuick

// The sign-in screen's banner picture: what the client is for.
Rectangle {
    id: banner
    property bool compact: false
    implicitHeight: compact ? 90 : 120
    radius: 10
    gradient: Gradient {
        GradientStop {
            position: 0
            color: "#2E9E4F"
        }
        GradientStop {
            position: 1
            color: "#1F6F38"
        }
    }
    Column {
        anchors.centerIn: parent
        spacing: 4
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Orders at your counter")
            color: "#FFFFFF"
            font.pixelSize: banner.compact ? 20 : 26
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Sign in with your outlet's account")
            color: "#E8F5EC"
            font.pixelSize: banner.compact ? 15 : 18
        }
    }
}
