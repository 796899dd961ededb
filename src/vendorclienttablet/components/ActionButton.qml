import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import com.corvella.vendor

// A button that acts on an order (accept, reject, cash received, ready). It is drawn at
// `visualWidth` by `visualHeight`, but takes touches over at least 48 by 48 so that a small
// phone button is still easy to hit; the extra room is transparent.
T.Button {
    id: control
    objectName: "actionButton"

    // Application styles set the tint; the label is always white. The tints are dark enough
    // for the white label to read at 4.5:1 over the lightest part of the face behind it, in
    // the pressed and hovered looks too; green and red, which sit on the red of an urgent
    // order, keep their face at 3:1 from it.
    property string styleName: "greenButton"
    readonly property var styleTints: ({
            "greenButton": "#0E4D21",
            "greenButtonPhone": "#0E4D21",
            "redButton": "#7A2019",
            "redButtonPhone": "#7A2019",
            "greyButton": "#535860",
            "greyButtonPhone": "#535860",
            "blueButton": "#275C96",
            "blueButtonPhone": "#275C96"
        })
    property color tintColor: styleTints[styleName] !== undefined ? styleTints[styleName] : styleTints.greyButton
    readonly property color labelColor: "#FFFFFF"

    // The width a layout asks for; the button is drawn wider when a word of its caption
    // would not fit, as longer translations do: a caption may take a second line, but no
    // word is ever cut.
    property real visualWidth: 135
    property real visualHeight: 65
    readonly property real minimumTouch: 48
    readonly property real drawnWidth: Math.max(visualWidth, widestWord + 16)
    // Read through the font, so that it follows a change of size as well as of caption.
    readonly property real widestWord: captionMetrics.font.pixelSize > 0 ? Math.ceil(Math.max(0, ...text.split(/\s+/).map(word => captionMetrics.advanceWidth(word)))) : 0

    text: qsTr("Accept")
    font.pixelSize: visualHeight < 50 ? 15 : 20
    hoverEnabled: true
    // Keyboard: Tab reaches it (a tap does not take the focus), Space, Enter and Return press it.
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // Qt 6.4's button does nothing on its own accessible press action.
    Accessible.onPressAction: if (enabled)
        clicked()

    implicitWidth: Math.max(minimumTouch, drawnWidth)
    implicitHeight: Math.max(minimumTouch, visualHeight)
    // Rows never squeeze a button below its drawn size.
    Layout.minimumWidth: implicitWidth
    Layout.minimumHeight: implicitHeight
    leftInset: Math.max(0, (width - drawnWidth) / 2)
    rightInset: leftInset
    topInset: Math.max(0, (height - visualHeight) / 2)
    bottomInset: topInset

    // The skin draws the caption bold.
    FontMetrics {
        id: captionMetrics
        font.family: control.font.family
        font.pixelSize: control.font.pixelSize
        font.bold: true
    }
    contentItem: Item {
    }
    background: ActionButtonSkin {
        control: control
        implicitWidth: control.drawnWidth
        implicitHeight: control.visualHeight
    }
    FocusRing {
        target: control.background
        shown: control.visualFocus
    }
}
