import QtQuick

// The look of the order action buttons: the standard layered button face, tinted by the
// button's tint colour (the label keeps its own colour). The corner radius and the border
// weight are chosen once, from the drawn height, when the skin is created.
Item {
    id: skin
    objectName: "actionButtonSkin"

    // The button that owns this skin; it supplies the tint, the label and the state.
    property var control: null

    readonly property int largeRadius: 11
    readonly property int smallRadius: 5
    property real radiusVal: largeRadius
    property real borderWeight: 1

    readonly property color tintColor: control ? control.tintColor : "#7a7a7a"
    readonly property string labelText: control ? control.text : ""
    readonly property color labelColor: control ? control.labelColor : "#FFFFFF"
    readonly property string inheritedFontFamily: control ? control.font.family : ""
    readonly property real labelPixelSize: control ? control.font.pixelSize : 16

    implicitWidth: Math.max(15, label.implicitWidth + 16)
    implicitHeight: Math.max(15, label.implicitHeight + 8)

    // The grey of the "up" fill that maps onto the tint colour itself; darker greys (pressed,
    // hovered) give darker shades of the tint.
    readonly property real referenceGrey: 0xD0 / 255

    function tinted(grey) {
        const g = Qt.color(grey);
        const k = g.r / referenceGrey;
        return Qt.rgba(Math.min(1, tintColor.r * k), Math.min(1, tintColor.g * k), Math.min(1, tintColor.b * k), 1);
    }

    // Small buttons (phones) get the tighter corners and the finer border.
    function chooseSize(height) {
        const small = height < 50;
        radiusVal = small ? smallRadius : largeRadius;
        borderWeight = small ? 0.3 : 1;
    }

    Component.onCompleted: chooseSize(control && control.visualHeight !== undefined ? control.visualHeight : height)

    state: !control ? "up" : !control.enabled ? "disabled" : control.pressed ? "down" : control.hovered ? "over" : "up"

    Rectangle {
        id: shadow
        objectName: "shadow"
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: skin.radiusVal
        property color topColor: "#000000"
        property color bottomColor: "#000000"
        property real topOpacity: 0.01
        property real bottomOpacity: 0.2
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(shadow.topColor.r, shadow.topColor.g, shadow.topColor.b, shadow.topOpacity)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(shadow.bottomColor.r, shadow.bottomColor.g, shadow.bottomColor.b, shadow.bottomOpacity)
            }
        }
    }
    Rectangle {
        id: fill
        objectName: "fill"
        anchors.fill: parent
        anchors.margins: 1
        radius: skin.radiusVal
        property color topColor: "#DADADA"
        property color bottomColor: "#C6C6C6"
        gradient: Gradient {
            GradientStop {
                position: 0
                color: skin.tinted(fill.topColor)
            }
            GradientStop {
                position: 1
                color: skin.tinted(fill.bottomColor)
            }
        }
    }
    Rectangle {
        id: lowlight
        objectName: "lowlight"
        anchors.fill: fill
        radius: skin.radiusVal
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(0, 0, 0, 0.0)
            }
            GradientStop {
                position: 0.48
                color: Qt.rgba(0, 0, 0, 0.0)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(0, 0, 0, 0.08)
            }
        }
    }
    Rectangle {
        id: highlight
        objectName: "highlight"
        anchors.fill: fill
        radius: skin.radiusVal
        // Light enough that the white label reads at 4.5:1 where a two-line caption
        // reaches up into it.
        property real topOpacity: 0.2
        property real bottomOpacity: 0.0
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(1, 1, 1, highlight.topOpacity)
            }
            GradientStop {
                position: 0.48
                color: Qt.rgba(1, 1, 1, highlight.bottomOpacity)
            }
        }
    }
    Rectangle {
        id: highlightStroke
        objectName: "highlightStroke"
        anchors.fill: fill
        radius: skin.radiusVal
        color: "transparent"
        property real topOpacity: 0.6
        property real bottomOpacity: 0.2
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, (topOpacity + bottomOpacity) / 2)
    }
    Rectangle {
        id: hldownstroke1
        objectName: "hldownstroke1"
        visible: false
        anchors.fill: fill
        radius: skin.radiusVal
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.25)
    }
    Rectangle {
        id: hldownstroke2
        objectName: "hldownstroke2"
        visible: false
        anchors.fill: fill
        anchors.margins: 1
        radius: skin.radiusVal
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.09)
    }
    Rectangle {
        id: border
        objectName: "border"
        anchors.fill: parent
        radius: skin.radiusVal
        color: "transparent"
        property real topOpacity: 0.5625
        property real bottomOpacity: 0.75
        border.width: skin.borderWeight
        border.color: Qt.rgba(0, 0, 0, (topOpacity + bottomOpacity) / 2)
    }
    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        width: Math.max(0, parent.width - 8)
        height: Math.max(0, parent.height - 4)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // A caption longer than a narrow phone button takes a second line before it is cut.
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: skin.labelText
        color: skin.labelColor
        font.family: skin.inheritedFontFamily
        font.pixelSize: skin.labelPixelSize
        font.bold: true
        style: Text.Raised
        styleColor: Qt.rgba(0, 0, 0, 0.25)
    }

    states: [
        State {
            name: "up"
            PropertyChanges {
                target: label
                font.family: "Arial,Helveticaa"
            }
        },
        State {
            name: "over"
            PropertyChanges {
                target: fill
                topColor: "#BBBDBD"
                bottomColor: "#9FA0A1"
            }
            PropertyChanges {
                target: highlight
                topOpacity: 0.22
                bottomOpacity: 0.22
            }
            PropertyChanges {
                target: highlightStroke
                topOpacity: 0.22
                bottomOpacity: 0.22
            }
        },
        State {
            name: "down"
            PropertyChanges {
                target: highlightStroke
                visible: false
            }
            PropertyChanges {
                target: hldownstroke1
                visible: true
            }
            PropertyChanges {
                target: hldownstroke2
                visible: true
            }
            PropertyChanges {
                target: shadow
                topColor: "#FFFFFF"
                bottomColor: "#FFFFFF"
                topOpacity: 0
                bottomOpacity: 0.5
            }
            PropertyChanges {
                target: fill
                topColor: "#AAAAAA"
                bottomColor: "#929496"
            }
            PropertyChanges {
                target: highlight
                topOpacity: 0.12
                bottomOpacity: 0.12
            }
            PropertyChanges {
                target: border
                topOpacity: 0.6375
                bottomOpacity: 0.85
            }
        },
        State {
            name: "disabled"
            PropertyChanges {
                target: skin
                opacity: 0.5
            }
        }
    ]
}
