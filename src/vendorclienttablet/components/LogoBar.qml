import QtQuick

// The dark bar with the Corvella Vendor logo at the top of a screen.
Rectangle {
    id: bar
    property bool compact: false
    implicitHeight: compact ? 50 : 70
    color: "#263238"
    Text {
        anchors.verticalCenter: parent.verticalCenter
        x: 20
        text: "Corvella <font color='#8BD3A0'>Vendor</font>"
        textFormat: Text.StyledText
        color: "#FFFFFF"
        font.pixelSize: bar.compact ? 22 : 30
        font.bold: true
    }
}
