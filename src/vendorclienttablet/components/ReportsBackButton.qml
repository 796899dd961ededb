import QtQuick
import com.corvella.vendor

// The reports screen's way back to the orders screen.
AccessibleButton {
    text: qsTr("Back")
    font.pixelSize: 16
    implicitWidth: Math.max(90, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
}
