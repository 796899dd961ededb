import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// The orders screen's top bar: the logo and the ways to the other screens, as buttons on a
// tablet and behind a menu on a phone. While the connection is lost only signing out and
// the support stay open.
Rectangle {
    id: bar
    objectName: "topBar"
    // Phones and the strip of tiles: a lower bar.
    property bool compact: false
    // Phones: one menu button in place of the row of buttons.
    property bool menuOnly: false
    property bool navigationEnabled: true
    // The screen the bar belongs to: the menu leads from it.
    property Item screen: null
    // Orders finished today, on the button that leads to them.
    property int doneCount: 0

    signal screenWanted(string file)
    signal signOutWanted

    function openPopupFrom(url: url, properties: var): Popup {
        const component = Qt.createComponent(url);
        if (component.status !== Component.Ready)
            return null;
        const popup = component.createObject(Overlay.overlay, properties) as Popup;
        if (!popup)
            return null;
        popup.closed.connect(() => popup.destroy());
        popup.open();
        return popup;
    }

    function openMenu(): Popup {
        // The menu signs out through the screen's own sign-out, which asks first.
        return openPopupFrom(Qt.resolvedUrl("MenuPopup.qml"), {
                "navigator": screen ? screen.StackView.view : null,
                "parentView": screen
            });
    }

    function openSupport(): Popup {
        return openPopupFrom(Qt.resolvedUrl("SupportPopup.qml"), {
                "state": DeviceInfo.currentDevice
            });
    }

    implicitHeight: compact ? 50 : 70
    color: "#263238"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 6
        Text {
            text: "Corvella <font color='#8BD3A0'>Vendor</font>"
            textFormat: Text.StyledText
            color: "#FFFFFF"
            font.pixelSize: bar.menuOnly ? 22 : 28
            font.bold: true
        }
        Item {
            Layout.fillWidth: true
        }
        TopBarButton {
            objectName: "doneTodayBtn"
            // A phone's bar has no room beside the logo and the menu, which leads there too.
            visible: !bar.menuOnly
            text: qsTr("Done today: %1").arg(bar.doneCount)
            enabled: bar.navigationEnabled
            Layout.alignment: Qt.AlignVCenter
            onClicked: bar.screenWanted("DoneTodayView.qml")
        }
        Row {
            objectName: "tabletButtons"
            spacing: 6
            Layout.alignment: Qt.AlignVCenter
            visible: !bar.compact
            TopBarButton {
                objectName: "dashboardBtn"
                text: qsTr("Dashboard")
                enabled: bar.navigationEnabled
                onClicked: bar.screenWanted("DashboardView.qml")
            }
            TopBarButton {
                objectName: "reportsBtn"
                text: qsTr("Reports")
                enabled: bar.navigationEnabled
                onClicked: bar.screenWanted("ReportsView.qml")
            }
            TopBarButton {
                objectName: "settingsBtn"
                text: qsTr("Settings")
                enabled: bar.navigationEnabled
                onClicked: bar.screenWanted("SettingsView.qml")
            }
            TopBarButton {
                objectName: "supportBtn"
                text: qsTr("Support")
                onClicked: bar.openSupport()
            }
            TopBarButton {
                objectName: "logoutBtn"
                text: qsTr("Sign out")
                onClicked: bar.signOutWanted()
            }
        }
        TopBarButton {
            objectName: "menuBtn"
            visible: bar.menuOnly
            text: "\u2630  " + qsTr("Menu")
            Accessible.name: qsTr("Menu")
            onClicked: bar.openMenu()
        }
    }
}
