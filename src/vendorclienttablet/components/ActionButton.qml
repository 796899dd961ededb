import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import vendorclienttablet

// A button that acts on an order (accept, reject, cash received, ready). It is drawn at
// `visualWidth` by `visualHeight`, but takes touches over at least 48 by 48 so that a small
// phone button is still easy to hit; the extra room is transparent.
T.Button {
    id: control
    objectName: "actionButton"

    // Application styles set the tint; the label is always white. The tints are dark enough
    // for the white label to read at 4.5:1 over the lightest part of the face behind it, in
    // the pressed and hovered looks too.
    property string styleName: "greenButton"
    readonly property var styleTints: ({
            "greenButton": "#17692F",
            "greenButtonPhone": "#17692F",
            "redButton": "#A8342C",
            "redButtonPhone": "#A8342C",
            "greyButton": "#535860",
            "greyButtonPhone": "#535860",
            "blueButton": "#275C96",
            "blueButtonPhone": "#275C96"
        })
    property color tintColor: styleTints[styleName] !== undefined ? styleTints[styleName] : styleTints.greyButton
    readonly property color labelColor: "#FFFFFF"

    property real visualWidth: 135
    property real visualHeight: 65
    readonly property real minimumTouch: 48

    text: qsTr("Accept")
    font.pixelSize: visualHeight < 50 ? 15 : 20
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    implicitWidth: Math.max(minimumTouch, visualWidth)
    implicitHeight: Math.max(minimumTouch, visualHeight)
    // Rows never squeeze a button below its drawn size.
    Layout.minimumWidth: implicitWidth
    Layout.minimumHeight: implicitHeight
    leftInset: Math.max(0, (width - visualWidth) / 2)
    rightInset: leftInset
    topInset: Math.max(0, (height - visualHeight) / 2)
    bottomInset: topInset

    contentItem: Item {
    }
    background: ActionButtonSkin {
        control: control
        implicitWidth: control.visualWidth
        implicitHeight: control.visualHeight
    }
}
