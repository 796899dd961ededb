import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The service's support contacts and the application's version, and on request the
// diagnostics that support asks for. The opener sets the variant to the device kind; on
// its own the pop-up takes it from the device.
Popup {
    id: support
    objectName: "supportPopup"

    readonly property string versionText: _versionText
    property string _versionText: ""
    property int panelWidth: 551
    property int panelHeight: 250
    property var lineSizes: [28, 25, 25, 23]
    property int closeSize: 40
    property bool diagnosticsShown: false
    property bool shortcutsShown: false
    KeyboardReturn {
        popup: support
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {
    }
    width: panelWidth
    height: panelHeight + (diagnosticsShown ? diagnosticsLoader.height + 12 : 0) + (shortcutsShown ? shortcutList.height + 12 : 0)
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0

    Component.onCompleted: {
        _versionText = SupportInfo.versionText();
        if (state === "")
            state = DeviceInfo.currentDevice;
    }

    // A pop-up is no item: its variants live in a state group of their own.
    property alias state: variants.state
    StateGroup {
        id: variants
        states: [
            State {
                name: "phone"
                PropertyChanges {
                    target: support
                    panelWidth: 310
                    panelHeight: 138
                    lineSizes: [16, 13, 13, 12]
                    closeSize: 15
                }
            },
            State {
                name: "tablet"
                PropertyChanges {
                    target: support
                    panelWidth: 551
                    panelHeight: 250
                    lineSizes: [28, 25, 25, 23]
                    closeSize: 40
                }
            }
        ]
    }

    // The pop-up's parts carry ids that its states and functions use, which makes Qt build
    // them at once instead of deferring them; a pop-up that is made once pays nothing for it.
    // qmllint disable deferred-property-id
    contentItem: Rectangle {
        objectName: "supportPanel"
        color: "#FFFFFF"
        border.color: "#0584B4"
        border.width: 2
        radius: 10

        Item {
            id: contacts
            width: parent.width
            height: support.panelHeight
            SupportContacts {
                anchors.centerIn: parent
                spacing: support.state === "phone" ? 4 : 10
                lines: [SupportInfo.serviceName, SupportInfo.email, SupportInfo.phone, support.versionText]
                lineSizes: support.lineSizes
            }
            AccessibleButton {
                objectName: "shortcutsToggle"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 2
                flat: true
                implicitHeight: 48
                implicitWidth: Math.max(48, contentItem.implicitWidth + 16)
                text: support.shortcutsShown ? qsTr("Hide keyboard shortcuts") : qsTr("Keyboard shortcuts")
                font.pixelSize: support.state === "phone" ? 10 : 15
                font.underline: true
                onClicked: support.shortcutsShown = !support.shortcutsShown
                FocusRing {
                    x: 2
                    y: 2
                    width: parent.width - 4
                    height: parent.height - 4
                    target: null
                    radius: 4
                    shown: parent.visualFocus
                }
            }
            AccessibleButton {
                objectName: "diagnosticsToggle"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 2
                flat: true
                // A fingertip's reach, whatever the text's size.
                implicitHeight: 48
                implicitWidth: Math.max(48, contentItem.implicitWidth + 16)
                text: support.diagnosticsShown ? qsTr("Hide diagnostics") : qsTr("Diagnostics")
                font.pixelSize: support.state === "phone" ? 10 : 15
                font.underline: true
                onClicked: support.diagnosticsShown = !support.diagnosticsShown
                FocusRing {
                    x: 2
                    y: 2
                    width: parent.width - 4
                    height: parent.height - 4
                    target: null
                    radius: 4
                    shown: parent.visualFocus
                }
            }
        }

        Loader {
            id: diagnosticsLoader
            objectName: "diagnosticsLoader"
            active: support.diagnosticsShown
            anchors.top: contacts.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: support.state === "phone" ? 8 : 16
            anchors.topMargin: 0
            // The linter checks a component written here only when it is bound to this file, and
            // Qt 6.4 refuses to make a bound component inside the pop-up's deferred content.
            source: "DiagnosticsSection.qml"
        }
        Binding {
            target: diagnosticsLoader.item
            property: "compact"
            value: support.state === "phone"
            when: diagnosticsLoader.status === Loader.Ready
        }

        ShortcutList {
            id: shortcutList
            objectName: "shortcutList"
            compact: support.state === "phone"
            visible: support.shortcutsShown
            anchors.top: diagnosticsLoader.active ? diagnosticsLoader.bottom : contacts.bottom
            anchors.topMargin: diagnosticsLoader.active ? 12 : 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: support.state === "phone" ? 8 : 16
        }

        CloseButton {
            id: closeButton
            objectName: "closeButton"
            small: support.state === "phone"
            // The skin's size sits in the corner; the larger touch area reaches past it.
            x: parent.width - (width + support.closeSize) / 2 - 6
            y: 6 - (height - support.closeSize) / 2
            onClicked: support.close()
        }
    }
}
