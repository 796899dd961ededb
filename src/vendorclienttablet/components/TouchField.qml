import QtQuick
import QtQuick.Controls

// A text field that takes touches over a fingertip's reach.
TextField {
    readonly property int touchSize: 48
    implicitHeight: Math.max(touchSize, implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    // The style's own placeholder grey reads below 4.5:1 on the field.
    placeholderTextColor: "#5F6B73"
}
