import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The reports screen's header on a phone: the way back, the name and the busy sign on one
// row, the three summaries below.
Rectangle {
    id: header
    property string selectedChoice
    property bool busy: false
    signal backWanted
    signal chosen(string choice)

    color: "#F4F4F4"
    Item {
        id: firstRow
        width: parent.width
        height: 50
        ReportsBackButton {
            objectName: "backButton1"
            onClicked: header.backWanted()
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            objectName: "logo1"
            text: "Corvella"
            font.bold: true
            color: "#0584B4"
            font.pixelSize: 22
            anchors.centerIn: parent
        }
        BusyIndicator {
            objectName: "busyIndicator1"
            running: header.busy
            visible: header.busy
            width: 36
            height: 36
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Row {
        anchors.top: firstRow.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        readonly property int buttonWidth: Math.floor((header.width - 20) / 3)
        ReportChoiceButton {
            objectName: "todayBtn1"
            choice: "today"
            selectedChoice: header.selectedChoice
            onClicked: header.chosen(choice)
            text: qsTr("Today")
            width: parent.buttonWidth
            font.pixelSize: 13
        }
        ReportChoiceButton {
            objectName: "yesterdayBtn1"
            choice: "yesterday"
            selectedChoice: header.selectedChoice
            onClicked: header.chosen(choice)
            text: qsTr("Yesterday")
            width: parent.buttonWidth
            font.pixelSize: 13
        }
        ReportChoiceButton {
            objectName: "accruedBtn1"
            choice: "accrued"
            selectedChoice: header.selectedChoice
            onClicked: header.chosen(choice)
            text: qsTr("Since payment")
            width: parent.buttonWidth
            font.pixelSize: 13
        }
    }
}
