import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// Asks before a sign-out that would lose something: it names the new orders and cash
// top-ups left waiting and the order actions that have not reached Corvella.
Popup {
    id: confirm
    objectName: "logoutConfirmPopup"
    property int pendingCount: 0
    property int waitingCount: 0
    property int topupCount: 0
    // Whether the application ends after the sign-out (the window was closed).
    property bool thenQuit: false

    signal signOutConfirmed(bool thenQuit)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // The keyboard goes into it, so that Escape reaches it.
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(parent.width * 0.9, 560)
    padding: 20
    KeyboardReturn {
        popup: confirm
    }
    background: Rectangle {
        radius: 12
        color: "#FFFFFF"
        border.color: "#B3261E"
        border.width: 2
    }
    ColumnLayout {
        anchors.fill: parent
        spacing: 16
        Label {
            objectName: "logoutWaitingText"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 20
            text: confirm.waitingCount === 0 ? qsTr("No new order is waiting.") : qsTr("%n new order(s) are waiting. If you sign out now, their alert stops and they expire unanswered.", "", confirm.waitingCount)
        }
        Label {
            objectName: "logoutTopupText"
            Layout.fillWidth: true
            visible: confirm.topupCount > 0
            wrapMode: Text.WordWrap
            font.pixelSize: 20
            text: qsTr("%n cash top-up(s) wait for staff to confirm the cash. If you sign out now, they stay unconfirmed.", "", confirm.topupCount)
        }
        Label {
            objectName: "logoutConfirmText"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 20
            text: confirm.pendingCount === 0 ? qsTr("No order action is waiting to reach Corvella.") : qsTr("%n order action(s) have not reached Corvella yet. If you sign out now, they will be lost.", "", confirm.pendingCount)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AccessibleButton {
                objectName: "stayBtn"
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                font.pixelSize: 18
                text: qsTr("Stay signed in")
                onClicked: confirm.close()
            }
            AccessibleButton {
                objectName: "confirmLogoutBtn"
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                font.pixelSize: 18
                text: qsTr("Sign out anyway")
                onClicked: {
                    const quit = confirm.thenQuit;
                    confirm.close();
                    confirm.signOutConfirmed(quit);
                }
            }
        }
    }
}
