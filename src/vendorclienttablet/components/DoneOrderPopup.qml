import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// A finished order's details on Done today: what it was and when each step came. It offers
// no action; the order is done.
Popup {
    id: popup
    objectName: "doneOrderPopup"

    property bool phone: false
    property string number
    property string customer
    property string items
    property string statusText
    property string receivedText
    property string answeredText
    property string readyText
    property bool late: false

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: Overlay.overlay
    width: Math.min(phone ? 340 : 520, (parent ? parent.width : 520) - 20)
    padding: 20

    component Line: Label {
        property string caption
        property string value
        visible: value.length > 0
        width: parent ? parent.width : 0
        text: caption + ": " + value
        wrapMode: Text.WordWrap
        font.pixelSize: 17
        color: "#263238"
    }

    contentItem: Column {
        spacing: 10
        Label {
            objectName: "detailsTitle"
            width: parent.width
            text: qsTr("Order %1").arg(popup.number)
            font.pixelSize: 26
            font.bold: true
            color: "#263238"
            Accessible.role: Accessible.Heading
        }
        Line {
            objectName: "detailsCustomer"
            caption: qsTr("Customer")
            value: popup.customer
        }
        Line {
            objectName: "detailsStatus"
            caption: qsTr("Status")
            value: popup.statusText + (popup.late ? " (" + qsTr("late") + ")" : "")
        }
        Line {
            objectName: "detailsItems"
            caption: qsTr("Items")
            value: popup.items
        }
        Line {
            objectName: "detailsReceived"
            caption: qsTr("Received")
            value: popup.receivedText
        }
        Line {
            objectName: "detailsAnswered"
            caption: qsTr("Answered")
            value: popup.answeredText
        }
        Line {
            objectName: "detailsReady"
            caption: qsTr("Ready")
            value: popup.readyText
        }
        AccessibleButton {
            objectName: "detailsClose"
            anchors.right: parent.right
            implicitHeight: 48
            text: qsTr("Close")
            onClicked: popup.close()
        }
    }
}
