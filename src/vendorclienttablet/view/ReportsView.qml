import QtQuick
import QtQuick.Controls
import vendorclienttablet

// One of the vendor's three sales summaries at a time, picked in the header. A new order
// arriving meanwhile is announced by a notice that leads back to the orders screen.
Page {
    id: reportsView
    objectName: "reportsView"

    readonly property color selectedTint: "#0584B4"
    readonly property color unselectedTint: "#3EC0E9"
    // Words that read at 4.5:1 on either tint (white on the selected blue reaches only 4.2:1);
    // the chosen one is bold besides.
    readonly property color selectedLabel: "#000000"
    readonly property color unselectedLabel: "#1F1F1F"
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

    function tintFor(choice) {
        return choice === selectedChoice ? selectedTint : unselectedTint;
    }

    function request(choice) {
        busy = true;
        AppModel.appController[operations[choice]]();
    }

    function choose(choice) {
        selectedChoice = choice;
        request(choice);
    }

    function goBack() {
        const nav = StackView.view;
        if (nav && nav.depth > 1 && nav.currentItem === reportsView) {
            listening = false;
            nav.pop();
        }
        busy = false;
    }

    function onControllerEvent(type) {
        if (type === "reportDataReadyEvent") {
            reportsList.loadData(AppModel.productSummaryPresenter);
            busy = false;
        } else if (type === "connectionLostEvent") {
            goBack();
        }
    }

    Connections {
        target: AppModel.appController
        enabled: reportsView.listening
        function onEventDispatched(type, payload) {
            reportsView.onControllerEvent(type);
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

    // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
    // component, though QML resolves them there.
    // qmllint disable unqualified
    component BackButton: AccessibleButton {
        text: qsTr("Back")
        font.pixelSize: 16
        implicitWidth: Math.max(90, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: reportsView.touchSize
        onClicked: {
            reportsView.busy = true;
            reportsView.goBack();
        }
    }
    component ChoiceButton: AccessibleButton {
        id: choiceButton
        property string choice
        property color tint: reportsView.tintFor(choice)
        readonly property bool chosen: choice === reportsView.selectedChoice
        font.pixelSize: 16
        font.bold: chosen
        onClicked: reportsView.choose(choice)
        contentItem: Label {
            text: choiceButton.text
            font: choiceButton.font
            color: choiceButton.chosen ? reportsView.selectedLabel : reportsView.unselectedLabel
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitWidth: 120
            implicitHeight: reportsView.touchSize
            radius: 6
            color: choiceButton.tint
            opacity: choiceButton.down ? 0.8 : 1
        }
        FocusRing {
            target: choiceButton.background
            radiusOfTarget: 6
            shown: choiceButton.visualFocus
        }
    }

    // qmllint enable unqualified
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
                BackButton {
                    objectName: "backButton"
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
                ChoiceButton {
                    objectName: "todayBtn"
                    choice: "today"
                    text: qsTr("Today")
                }
                ChoiceButton {
                    objectName: "yesterdayBtn"
                    choice: "yesterday"
                    text: qsTr("Yesterday")
                }
                ChoiceButton {
                    objectName: "accruedBtn"
                    choice: "accrued"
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
            // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
            // component, though QML resolves them there.
            // qmllint disable unqualified
            sourceComponent: Rectangle {
                color: "#F4F4F4"
                Item {
                    id: firstRow
                    width: parent.width
                    height: 50
                    BackButton {
                        objectName: "backButton1"
                        anchors.left: parent.left
                        anchors.leftMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Logo {
                        objectName: "logo1"
                        font.pixelSize: 22
                        anchors.centerIn: parent
                    }
                    BusyIndicator {
                        objectName: "busyIndicator1"
                        running: reportsView.busy
                        visible: reportsView.busy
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
                    readonly property int buttonWidth: Math.floor((reportsView.width - 20) / 3)
                    ChoiceButton {
                        objectName: "todayBtn1"
                        choice: "today"
                        text: qsTr("Today")
                        width: parent.buttonWidth
                        font.pixelSize: 13
                    }
                    ChoiceButton {
                        objectName: "yesterdayBtn1"
                        choice: "yesterday"
                        text: qsTr("Yesterday")
                        width: parent.buttonWidth
                        font.pixelSize: 13
                    }
                    ChoiceButton {
                        objectName: "accruedBtn1"
                        choice: "accrued"
                        text: qsTr("Since payment")
                        width: parent.buttonWidth
                        font.pixelSize: 13
                    }
                }
            }
            // qmllint enable unqualified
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
