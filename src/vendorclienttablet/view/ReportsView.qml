import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// One of the vendor's three sales summaries at a time, picked in the header. A new order
// arriving meanwhile is announced by a notice that leads back to the orders screen.
Page {
    id: reportsView
    objectName: "reportsView"

    // The choice whose report was last asked for; today's is asked for on opening.
    property string selectedChoice: "today"
    property bool busy: false
    // Listens to the controller only while shown, so a screen left earlier can neither
    // leave the orders screen on a later lost connection nor be called once it is gone.
    property bool listening: true
    // The phone copies of the header are made the first time a phone variant shows.
    property bool phoneHeaderMade: false

    state: DeviceInfo.currentState

    readonly property var operations: ({
            "today": "getTodaysOrderSummary",
            "yesterday": "getYesterdasOrderSummary",
            "accrued": "getAccruedOrderSummary"
        })

    function request(choice: string): void {
        busy = true;
        AppModel.appController[operations[choice]]();
    }

    function choose(choice: string): void {
        selectedChoice = choice;
        request(choice);
    }

    function goBack(): void {
        const nav = StackView.view;
        if (nav && nav.depth > 1 && nav.currentItem === reportsView) {
            listening = false;
            nav.pop();
        }
        busy = false;
    }

    Connections {
        target: AppModel.appController
        enabled: reportsView.listening
        function onReportDataReady() {
            reportsList.loadData(AppModel.productSummaryPresenter);
            reportsView.busy = false;
        }
        function onConnectionStateChanged() {
            if (AppModel.appController.connectionState === TabletAppController.ConnectionLost)
                reportsView.goBack();
        }
    }

    // The device back key, and Escape on a desktop, leave as the back button does; caught
    // for the whole window so that no control holding the focus swallows it.
    Shortcut {
        sequences: ["Esc", "Back"]
        context: Qt.WindowShortcut
        enabled: reportsView.StackView.status === StackView.Active
        onActivated: {
            reportsView.busy = true;
            reportsView.goBack();
        }
    }

    StackView.onActivating: listening = true
    StackView.onDeactivating: listening = false
    StackView.onRemoved: listening = false

    Component.onCompleted: {
        request("today");
    }
    onStateChanged: {
        if (state.indexOf("Phone") !== -1)
            phoneHeaderMade = true;
    }

    states: [
        State {
            name: "landscapeTablet"
            PropertyChanges {
                target: tabletHeader
                visible: true
            }
            PropertyChanges {
                target: phoneHeader
                visible: false
            }
        },
        State {
            name: "portraitTablet"
            PropertyChanges {
                target: tabletHeader
                visible: true
            }
            PropertyChanges {
                target: phoneHeader
                visible: false
            }
        },
        State {
            name: "landscapePhone"
            PropertyChanges {
                target: tabletHeader
                visible: false
            }
            PropertyChanges {
                target: phoneHeader
                visible: true
            }
        },
        State {
            name: "portraitPhone"
            PropertyChanges {
                target: tabletHeader
                visible: false
            }
            PropertyChanges {
                target: phoneHeader
                visible: true
            }
        }
    ]

    // A fingertip's reach: every control takes touches over at least this in each direction.
    readonly property int touchSize: 48

    component Logo: Label {
        text: "Corvella"
        font.bold: true
        color: "#0584B4"
    }

    NewOrderNotice {
        id: topBar
        anchors.top: parent.top
        width: parent.width
        listening: reportsView.listening
        onBackToOrders: reportsView.goBack()
    }

    Item {
        id: headerArea
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: tabletHeader.visible ? tabletHeader.height : phoneHeader.height

        Rectangle {
            id: tabletHeader
            objectName: "tabletHeader"
            width: parent.width
            height: 70
            color: "#F4F4F4"

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                ReportsBackButton {
                    objectName: "backButton"
                    onClicked: {
                        reportsView.busy = true;
                        reportsView.goBack();
                    }
                }
                Logo {
                    objectName: "logo"
                    font.pixelSize: 30
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                BusyIndicator {
                    objectName: "busyIndicator"
                    running: reportsView.busy
                    visible: reportsView.busy
                    height: 44
                    width: 44
                }
                ReportChoiceButton {
                    objectName: "todayBtn"
                    choice: "today"
                    selectedChoice: reportsView.selectedChoice
                    onClicked: reportsView.choose(choice)
                    text: qsTr("Today")
                }
                ReportChoiceButton {
                    objectName: "yesterdayBtn"
                    choice: "yesterday"
                    selectedChoice: reportsView.selectedChoice
                    onClicked: reportsView.choose(choice)
                    text: qsTr("Yesterday")
                }
                ReportChoiceButton {
                    objectName: "accruedBtn"
                    choice: "accrued"
                    selectedChoice: reportsView.selectedChoice
                    onClicked: reportsView.choose(choice)
                    text: qsTr("Since last payment")
                }
            }
        }

        Loader {
            id: phoneHeader
            objectName: "phoneHeader"
            width: parent.width
            height: 104
            visible: false
            active: reportsView.phoneHeaderMade
            // Made without a binding to this screen, which a component here could not see
            // unqualified; the bindings and handlers below reach its item.
            sourceComponent: ReportsPhoneHeader {
            }
        }
        Binding {
            target: phoneHeader.item
            property: "selectedChoice"
            value: reportsView.selectedChoice
        }
        Binding {
            target: phoneHeader.item
            property: "busy"
            value: reportsView.busy
        }
        Connections {
            target: phoneHeader.item as ReportsPhoneHeader
            function onBackWanted() {
                reportsView.busy = true;
                reportsView.goBack();
            }
            function onChosen(choice: string) {
                reportsView.choose(choice);
            }
        }
    }

    ReportsList {
        id: reportsList
        anchors.top: headerArea.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        state: reportsView.state
    }
}
