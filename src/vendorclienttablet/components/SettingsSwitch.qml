import QtQuick
import QtQuick.Controls

// A setting that is on or off: its caption, and under it a switch that takes a fingertip
// and that a screen reader turns as a tap does.
Column {
    id: setting

    property alias text: caption.text
    property alias checked: onOff.checked
    property alias captionName: caption.objectName
    property alias switchName: onOff.objectName
    // A fingertip's reach in each direction.
    property int touchSize: 48
    // Staff turned the switch: `on` is its new state.
    signal toggled(bool on)

    SettingsCaption {
        id: caption
        width: parent.width
    }
    Switch {
        id: onOff
        implicitWidth: Math.max(setting.touchSize, implicitIndicatorWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(setting.touchSize, implicitIndicatorHeight + topPadding + bottomPadding)
        Accessible.name: caption.text
        onToggled: setting.toggled(checked)
        // Qt 6.4's switch does nothing on its own accessible actions: they turn it as a tap
        // does.
        Accessible.onPressAction: {
            onOff.toggle();
            onOff.toggled();
        }
        Accessible.onToggleAction: {
            onOff.toggle();
            onOff.toggled();
        }
    }
}
