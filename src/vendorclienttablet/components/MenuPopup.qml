pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The orders screen's menu: the ways out of the orders screen. Every entry closes the menu
// before it acts, so no menu stays over the screen an entry opens.
Popup {
    id: menu
    objectName: "menuPopup"

    // The navigator that the screens are pushed on, and the orders screen that opened the
    // menu (its navigator is used when none is given).
    property StackView navigator: null
    property var parentView: null
    readonly property string versionText: _versionText
    property string _versionText: ""

    // Log out goes to the orders screen's own sign-out, which confirms pending actions;
    // without an orders screen to call, it is announced instead.
    signal logoutRequested

    readonly property var entries: [{
            "name": "closeEntry",
            "text": qsTr("Close")
        }, {
            "name": "dashboardEntry",
            "text": qsTr("Dashboard")
        }, {
            "name": "doneTodayEntry",
            "text": qsTr("Done today")
        }, {
            "name": "reportsEntry",
            "text": qsTr("Reports")
        }, {
            "name": "settingsEntry",
            "text": qsTr("Settings")
        }, {
            "name": "logoutEntry",
            "text": qsTr("Log out")
        }]

    readonly property var screens: ({
            "dashboardEntry": Qt.resolvedUrl("../view/DashboardView.qml"),
            "doneTodayEntry": Qt.resolvedUrl("../view/DoneTodayView.qml"),
            "reportsEntry": Qt.resolvedUrl("../view/ReportsView.qml"),
            "settingsEntry": Qt.resolvedUrl("../view/SettingsView.qml")
        })

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {
    }
    width: panelWidth
    height: panel.implicitHeight

    property int panelWidth: 300

    function targetNavigator() {
        if (navigator)
            return navigator;
        return parentView && parentView.StackView ? parentView.StackView.view : null;
    }

    function activate(name) {
        close();
        if (name === "logoutEntry") {
            if (parentView && typeof parentView.logout === "function")
                parentView.logout();
            else
                logoutRequested();
            return;
        }
        const url = screens[name];
        const nav = targetNavigator();
        if (url && nav)
            nav.push(url);
    }

    function recentre() {
        if (!parent)
            return;
        x = Math.round((parent.width - width) / 2);
        y = Math.round((parent.height - height) / 2);
    }

    // The variant follows the window's shape when the menu is made, not later turns.
    Component.onCompleted: {
        _versionText = SupportInfo.versionText();
        state = DeviceInfo.aspectRatio;
    }
    onStateChanged: recentre()
    onWidthChanged: recentre()
    onHeightChanged: recentre()
    onAboutToShow: recentre()
    KeyboardReturn {
        popup: menu
    }

    // A pop-up is no item: its variants live in a state group of their own.
    property alias state: variants.state
    StateGroup {
        id: variants
        states: [
            State {
                name: "portrait"
                PropertyChanges {
                    target: menu
                    panelWidth: 300
                }
                PropertyChanges {
                    target: portraitEntries
                    visible: true
                }
                PropertyChanges {
                    target: landscapeEntries
                    visible: false
                }
            },
            State {
                name: "landscape"
                PropertyChanges {
                    target: menu
                    panelWidth: 460
                }
                PropertyChanges {
                    target: portraitEntries
                    visible: false
                }
                PropertyChanges {
                    target: landscapeEntries
                    visible: true
                }
            }
        ]
    }

    component Entry: AccessibleButton {
        required property int index
        required property var modelData
        property string entryName
        objectName: entryName
        font.pixelSize: 18
        onClicked: menu.activate(entryName)
    }

    // The pop-up's parts carry ids that its states and functions use, which makes Qt build
    // them at once instead of deferring them; a pop-up that is made once pays nothing for it.
    // qmllint disable deferred-property-id
    contentItem: Rectangle {
        id: panel
        color: "#FFFFFF"
        border.color: "#0584B4"
        border.width: 2
        radius: 8
        implicitHeight: panelColumn.implicitHeight + 32

        Column {
            id: panelColumn
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            Label {
                objectName: "logo"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Corvella"
                font.pixelSize: 26
                font.bold: true
                color: "#0584B4"
            }

            // Each variant has its own copy of the entries, placed by index.
            Item {
                id: portraitEntries
                objectName: "portraitEntries"
                readonly property int entryHeight: 48
                readonly property int gap: 8
                width: parent.width
                height: visible ? menu.entries.length * (entryHeight + gap) - gap : 0
                visible: false
                Repeater {
                    model: menu.entries
                    Entry {
                        y: index * (portraitEntries.entryHeight + portraitEntries.gap)
                        width: portraitEntries.width
                        height: portraitEntries.entryHeight
                        entryName: modelData.name
                        text: modelData.text
                    }
                }
            }

            Item {
                id: landscapeEntries
                objectName: "landscapeEntries"
                readonly property int gap: 6
                readonly property int entryWidth: Math.floor((width - 4 * gap) / 5)
                width: parent.width
                height: visible ? 56 : 0
                visible: false
                Repeater {
                    model: menu.entries
                    Entry {
                        x: index * (landscapeEntries.entryWidth + landscapeEntries.gap)
                        width: landscapeEntries.entryWidth
                        height: landscapeEntries.height
                        entryName: modelData.name
                        text: modelData.text
                        font.pixelSize: 13
                        padding: 2
                    }
                }
            }

            Label {
                objectName: "versionLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: menu.versionText
                color: "#555555"
            }
        }
    }
}
