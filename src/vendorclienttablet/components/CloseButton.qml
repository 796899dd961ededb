import QtQuick
import QtQuick.Templates as T
import com.corvella.vendor

// The round close button of the pop-ups: 40 by 40 on tablets, 15 by 15 on phones, always
// with a touch area of at least 48 by 48.
T.Button {
    id: control
    objectName: "closeBtn"
    property bool small: !DeviceInfo.isTablet
    readonly property real visualSize: small ? 15 : 40
    implicitWidth: 48
    implicitHeight: 48
    // Keyboard: Tab reaches it (a tap does not take the focus), Space, Enter and Return press it.
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    hoverEnabled: true
    Accessible.name: qsTr("Close")
    // Qt 6.4's button does nothing on its own accessible press action.
    Accessible.onPressAction: if (enabled)
        clicked()

    function skinState() {
        return !enabled ? "disabled" : pressed ? "down" : hovered ? "over" : "up";
    }

    contentItem: Item {
    }
    background: Item {
        Loader {
            anchors.centerIn: parent
            width: control.visualSize
            height: control.visualSize
            sourceComponent: control.small ? smallSkin : largeSkin
            onLoaded: item.state = Qt.binding(control.skinState)
        }
    }
    // Around the drawn circle, not the larger touch area.
    FocusRing {
        x: (control.width - width) / 2
        y: (control.height - height) / 2
        width: control.visualSize + 10
        height: width
        radius: width / 2
        target: null
        shown: control.visualFocus
    }
    Component {
        id: largeSkin
        CloseButtonSkin {
        }
    }
    Component {
        id: smallSkin
        CloseButtonSkinSmall {
        }
    }
}
