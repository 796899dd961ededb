import QtQuick
import QtQuick.Shapes

// The round close button of the pop-ups (tablet size, 40 by 40). It looks the same in
// every state; a new skin starts "disabled" until its button sets the state.
Item {
    id: skin
    objectName: "closeButtonSkin"
    implicitWidth: 40
    implicitHeight: 40
    state: "disabled"

    // Thickness of the close mark, relative to the circle.
    property real markWeight: 0.09

    Rectangle {
        id: circle
        objectName: "circle"
        anchors.centerIn: parent
        width: Math.min(skin.width, skin.height)
        height: width
        radius: width / 2
        color: "#333333"
        border.color: "#FFFFFF"
        border.width: Math.max(1, width * 0.06)
    }
    Shape {
        id: mark
        objectName: "closeMark"
        anchors.fill: circle
        antialiasing: true
        ShapePath {
            strokeColor: "#FFFFFF"
            strokeWidth: Math.max(1.5, circle.width * skin.markWeight)
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            startX: circle.width * 0.32
            startY: circle.height * 0.32
            PathLine {
                x: circle.width * 0.68
                y: circle.height * 0.68
            }
            PathMove {
                x: circle.width * 0.68
                y: circle.height * 0.32
            }
            PathLine {
                x: circle.width * 0.32
                y: circle.height * 0.68
            }
        }
    }

    states: [
        State {
            name: "up"
        },
        State {
            name: "over"
        },
        State {
            name: "down"
        },
        State {
            name: "disabled"
        }
    ]
}
