pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// The details of the selected order inside the details pop-up: number, customer, age,
// status, the product rows and the buttons that fit the order's state, in its colours.
Page {
    id: details
    objectName: "orderDetailsMini"

    readonly property OrdersListPresenter ordersPresenter: AppModel.ordersListPresenter
    property OrderPresenter presenter: null
    property bool isTablet: DeviceInfo.isTablet
    // The orders screen's choice pop-ups (OrderChoices): they outlive this view.
    property OrderChoices choices: null
    // An action on the order waits for its final answer: no other can be taken meanwhile.
    readonly property bool busy: presenter ? presenter.busy : false
    readonly property var offered: presenter ? presenter.actions : []
    // An accepted order's docket can be sent again to the folder and the printer.
    readonly property bool reprintable: presenter !== null && presenter.displayState === "accepted"
    // The settings read when the view was set up decide its presses; a change of settings
    // applies to the next details view.
    readonly property OrderActionPolicy policy: OrderActionPolicy {
        keepsSettings: true
    }
    // The view comes up under the finger (a pop-up that opens by itself, the next order after
    // an answer): a tap in its first moments was aimed at what stood there before.
    readonly property int settleMs: 600
    readonly property bool acceptsPresses: !settleTimer.running

    readonly property color textColor: presenter ? presenter.textColor : StateColorModel.defaultText
    // Dark text on the amber or red background.
    readonly property bool colouredBackground: presenter ? presenter.colouredBackground : false

    state: presenter ? presenter.displayState : "new"

    background: Rectangle {
        color: details.colouredBackground ? details.presenter.fillColor : "#FFFFFF"
    }

    Component.onCompleted: {
        settleTimer.restart();
        policy.readSettings();
        // The tile of the same order, if one shows, hands it to the rest of the screen.
        presenter = ordersPresenter ? ordersPresenter.selectedOrder : null;
        if (presenter)
            presenter.sendIsSelectedOrderNotification();
    }

    SchedulerTimer {
        id: settleTimer
        objectName: "settleTimer"
        interval: details.settleMs
        repeatCount: 1
    }

    function rowText(index: int, description: string): string {
        if (presenter && presenter.topupOrder)
            return qsTranslate("OrderPresenter", "CASH TOP-UP REQUEST OF $%1").arg(description);
        if (presenter && presenter.productCount > 5)
            return (index + 1) + ") " + description;
        return description;
    }

    function press(action: string) {
        if (!acceptsPresses || policy.press(presenter, action) !== OrderActionPolicy.Ask || !choices)
            return;
        if (action === "accept")
            choices.askAcceptTime(presenter);
        else
            choices.askRejectReason(presenter);
    }

    // The texts over the view's background, in the text colour of its state.
    component OnColourLabel: Label {
        color: details.textColor
    }
    // A small caption above a value, faded on white only.
    component Caption: OnColourLabel {
        font.pixelSize: 14
        font.bold: details.colouredBackground
        opacity: details.colouredBackground ? 1 : 0.8
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: details.isTablet ? 16 : 10
        spacing: details.isTablet ? 10 : 6
        visible: details.presenter !== null

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                OnColourLabel {
                    id: orderIdLabel
                    objectName: "orderIdLabel"
                    // The room the age leaves: a longer word for "order" makes the title
                    // smaller before it would run into the age.
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 16
                    text: details.presenter ? qsTr("Order %1").arg(details.presenter.orderId_display) : ""
                    font.pixelSize: details.isTablet ? 40 : 28
                    font.bold: true
                }
                Caption {
                    objectName: "customerCaption"
                    text: qsTr("Customer")
                }
                OnColourLabel {
                    id: nameLabel
                    objectName: "nameLabel"
                    Layout.maximumWidth: details.width * 0.5
                    // A long name takes a second line rather than losing its end.
                    wrapMode: Text.Wrap
                    text: details.presenter ? details.presenter.customer_name : ""
                    font.pixelSize: details.isTablet ? 24 : 19
                    font.bold: true
                }
            }
            ColumnLayout {
                spacing: 2
                Caption {
                    objectName: "waitingCaption"
                    text: qsTr("Waiting")
                    Layout.alignment: Qt.AlignRight
                }
                OnColourLabel {
                    id: timeLabel
                    objectName: "timeLabel"
                    Layout.alignment: Qt.AlignRight
                    text: details.presenter ? details.presenter.age_human : ""
                    font.pixelSize: details.isTablet ? 34 : 24
                    font.bold: true
                    font.family: "DejaVu Sans Mono"
                }
                // A box around the status in the final states.
                Rectangle {
                    id: statusBorder
                    objectName: "statusBorder"
                    readonly property bool shown: details.presenter ? details.presenter.statusBoxShown : false
                    Layout.alignment: Qt.AlignRight
                    implicitWidth: statusLabel.implicitWidth + 20
                    implicitHeight: statusLabel.implicitHeight + 8
                    color: "transparent"
                    radius: 6
                    border.width: shown ? 2 : 0
                    border.color: details.presenter ? details.presenter.statusBoxColor : details.textColor
                    OnColourLabel {
                        id: statusLabel
                        objectName: "statusLabel"
                        anchors.centerIn: parent
                        text: details.presenter ? details.presenter.statusText : ""
                        font.pixelSize: details.isTablet ? 20 : 16
                        font.bold: true
                        color: details.presenter ? details.presenter.statusBoxTextColor : details.textColor
                    }
                }
            }
        }

        PromiseLine {
            Layout.fillWidth: true
            presenter: details.presenter
            font.pixelSize: details.isTablet ? 24 : 18
        }

        OnColourLabel {
            id: descriptionLabel
            objectName: "descriptionLabel"
            // Takes no room on phones.
            visible: details.isTablet
            text: details.presenter ? qsTr("(%n item(s))", "", details.presenter.productCount) : ""
            font.pixelSize: 18
            font.bold: details.colouredBackground
        }

        OrderNote {
            objectName: "notesLabel"
            Layout.fillWidth: true
            text: details.presenter ? details.presenter.note : ""
            allergy: details.presenter ? details.presenter.noteIsAllergy : false
            pixelSize: details.isTablet ? 20 : 16
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: "#FFFFFF"
            border.color: "#CFD8DC"
            ListView {
                id: productsList
                objectName: "productsList"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: details.presenter ? details.presenter.productDescriptions : []
                ScrollBar.vertical: ScrollBar {
                }
                delegate: OrderDetailsMiniRender {
                    required property int index
                    required property string modelData
                    width: ListView.view.width
                    text: details.rowText(index, modelData)
                    large: details.isTablet
                }
            }
        }

        RowLayout {
            id: buttonGrp
            objectName: "buttonGrp"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? (details.isTablet ? 65 : 48) : 0
            visible: details.presenter ? details.presenter.actionRowShown || details.reprintable : false
            spacing: 10
            Item {
                Layout.fillWidth: true
            }
            BusyIndicator {
                id: busyIndicator
                objectName: "busyIndicator"
                visible: details.busy
                running: visible
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
            }
            ActionButton {
                id: acceptBtn
                objectName: "acceptBtn"
                visible: details.offered.indexOf("accept") >= 0
                enabled: !details.busy
                text: qsTr("Accept")
                Accessible.name: qsTr("Accept order %1").arg(details.presenter ? details.presenter.orderId_display : "")
                styleName: details.isTablet ? "greenButton" : "greenButtonPhone"
                visualWidth: details.isTablet ? 160 : 120
                visualHeight: details.isTablet ? 65 : 40
                onClicked: details.press("accept")
            }
            ActionButton {
                id: rejectBtn
                objectName: "rejectBtn"
                visible: details.offered.indexOf("reject") >= 0
                enabled: !details.busy
                text: qsTr("Reject")
                Accessible.name: qsTr("Reject order %1").arg(details.presenter ? details.presenter.orderId_display : "")
                styleName: details.isTablet ? "redButton" : "redButtonPhone"
                visualWidth: details.isTablet ? 110 : 90
                visualHeight: details.isTablet ? 65 : 40
                onClicked: details.press("reject")
            }
            ActionButton {
                id: readyBtn
                objectName: "readyBtn"
                visible: details.offered.indexOf("ready") >= 0
                enabled: !details.busy
                text: qsTr("Ready")
                Accessible.name: qsTr("Order %1 is ready").arg(details.presenter ? details.presenter.orderId_display : "")
                styleName: details.isTablet ? "blueButton" : "blueButtonPhone"
                visualWidth: details.isTablet ? 160 : 120
                visualHeight: details.isTablet ? 65 : 40
                onClicked: details.press("ready")
            }
            ActionButton {
                id: topupBtn
                objectName: "topupBtn"
                visible: details.offered.indexOf("topup") >= 0
                enabled: !details.busy
                text: qsTr("Cash received")
                Accessible.name: qsTr("Cash received for order %1").arg(details.presenter ? details.presenter.orderId_display : "")
                styleName: details.isTablet ? "greenButton" : "greenButtonPhone"
                visualWidth: details.isTablet ? 200 : 150
                visualHeight: details.isTablet ? 65 : 40
                onClicked: details.press("topup")
            }
            ActionButton {
                id: reprintBtn
                objectName: "reprintBtn"
                visible: details.reprintable
                text: qsTr("Reprint")
                Accessible.name: qsTr("Print the docket of order %1 again").arg(details.presenter ? details.presenter.orderId_display : "")
                styleName: details.isTablet ? "blueButton" : "blueButtonPhone"
                visualWidth: details.isTablet ? 140 : 100
                visualHeight: details.isTablet ? 65 : 40
                onClicked: AppModel.appController.reprintDocket(details.presenter.so_id)
            }
            Item {
                id: buttonSpacer
                objectName: "buttonSpacer"
                visible: details.isTablet
                Layout.preferredWidth: details.isTablet ? 4 : 0
            }
        }
    }

    Label {
        anchors.centerIn: parent
        visible: details.presenter === null
        text: qsTr("No order selected.")
        font.pixelSize: 20
        color: "#78909C"
    }
}
