import QtQuick

// The keyboard focus of a control, drawn around `target` (the control's visible face): a
// dark blue ring inside a white one, so that it shows on the white screens, the dark top bar
// and the amber and red order backgrounds alike; the blue is dark enough to stand at 3:1 on
// the red. Only keyboard focus shows it (`shown` follows the control's visualFocus): a finger
// never leaves a ring behind. With no target, the file that uses it places and sizes the
// ring, as an inset one on a flat control or a tile.
Rectangle {
    id: ring
    objectName: "focusRing"
    property Item target: parent
    property bool shown: false
    property real gap: 2
    property real radiusOfTarget: 8

    visible: shown
    x: target ? target.x - gap - 3 : 0
    y: target ? target.y - gap - 3 : 0
    width: target ? target.width + 2 * (gap + 3) : 0
    height: target ? target.height + 2 * (gap + 3) : 0
    z: 100
    color: "transparent"
    radius: radiusOfTarget + gap + 3
    border.width: 2
    border.color: "#FFFFFF"
    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "transparent"
        radius: parent.radius - 2
        border.width: 3
        border.color: "#08306B"
    }
}
