import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vendorclienttablet
import "OrderActions.js" as OrderActions
import "OrderTexts.js" as OrderTexts

// The details of the selected order inside the details pop-up: number, customer, age,
// status, the product rows and the buttons that fit the order's state, in its colours.
Page {
    id: details
    objectName: "orderDetailsMini"

    readonly property var ordersPresenter: AppModel.ordersListPresenter
    property var presenter: null
    property var vendorSettings: null
    property bool isTablet: DeviceInfo.isTablet
    property var productsArray: []
    // The orders screen's choice pop-ups (OrderChoices): they outlive this view.
    property var choices: null
    // Follows the order's events only while it was new when the view was set up.
    property bool subscribed: false

    // Which buttons the row shows: "none", "acceptReject", "topup", "ready".
    property string buttonSet: "none"
    // The row keeps its room even when it shows nothing (an accepted order without ready).
    property bool buttonRowRoom: false
    property bool spinnerShown: false
    // An action on the order waits for its final answer: no other can be taken meanwhile.
    readonly property bool busy: presenter ? presenter.isProcessingAction : false
    // The view comes up under the finger (a pop-up that opens by itself, the next order after
    // an answer): a tap in its first moments was aimed at what stood there before.
    readonly property int settleMs: 600
    readonly property bool acceptsPresses: !settleTimer.running

    property color textColor: StateColorModel.defaultText
    // Dark text on the amber or red background.
    property bool colouredBackground: false
    property color viewColor: "#FFFFFF"
    // The box keeps the state's colour; the status words in it take a darker shade that
    // reads on white.
    property color statusBoxColor: StateColorModel.defaultText
    property color statusTextColor: StateColorModel.defaultText
    property bool statusBoxShown: false

    state: presenter ? presenter.displayState : "new"

    background: Rectangle {
        color: details.viewColor
    }

    Component.onCompleted: {
        settleTimer.restart();
        setUp();
    }

    SchedulerTimer {
        id: settleTimer
        objectName: "settleTimer"
        interval: details.settleMs
        repeatCount: 1
    }
    StackView.onRemoved: removeEventListening()
    Component.onDestruction: removeEventListening()

    function setUp() {
        vendorSettings = StoredSettings.fetch();
        buttonSet = "none";
        buttonRowRoom = false;
        spinnerShown = false;
        const selected = ordersPresenter ? ordersPresenter.selectedOrder : null;
        if (selected) {
            subscribed = selected.isNewOrder();
            loadData(selected);
            selected.sendIsSelectedOrderNotification();
        }
    }

    function removeEventListening() {
        subscribed = false;
    }

    function rowText(index, description) {
        if (presenter && presenter.isTopupOrder())
            return qsTranslate("OrderPresenter", "CASH TOP-UP REQUEST OF $%1").arg(description);
        if (presenter && presenter.productCount > 5)
            return (index + 1) + ") " + description;
        return description;
    }

    function itemCountText(count) {
        return qsTr("(%n item(s))", "", count);
    }

    function loadData(orderPresenter) {
        presenter = orderPresenter;
        if (!presenter)
            return;
        const rows = [];
        const products = presenter.products;
        for (let i = 0; i < products.length; ++i)
            rows.push(products[i].productDescription || "");
        productsArray = rows;
        fill();
    }

    function fill() {
        if (!presenter)
            return;
        if (presenter.isNewOrder()) {
            buttonSet = presenter.isTopupOrder() ? "topup" : "acceptReject";
            buttonRowRoom = true;
        } else if (presenter.showReadyButton()) {
            showReadyChoice();
        } else {
            buttonSet = "none";
            buttonRowRoom = false;
        }
    }

    // The ready button alone, when the setting allows it; the row keeps its room either way.
    function showReadyChoice() {
        buttonSet = vendorSettings && vendorSettings.showReadyButton ? "ready" : "none";
        buttonRowRoom = true;
    }

    function hideAllButtons() {
        buttonSet = "none";
    }

    function acceptPressed() {
        if (!presenter || !acceptsPresses)
            return;
        const action = OrderActions.acceptAction(vendorSettings.popupOnAcceptOrderMode, vendorSettings.globalWaitTimeMins);
        if (action.kind === "send") {
            // Ready is offered once the service has the accept.
            spinnerShown = true;
            presenter.sendOrderAccept(action.minutes);
        } else if (action.kind === "popup" && choices) {
            // The view's buttons and spinner stay as they are after the choice.
            choices.askAcceptTime(presenter);
        }
    }

    function rejectPressed() {
        if (!presenter || !acceptsPresses)
            return;
        const action = OrderActions.rejectAction(vendorSettings.popupOnRejectOrderMode);
        if (action.kind === "send") {
            hideAllButtons();
            spinnerShown = true;
            presenter.sendOrderReject();
        } else if (action.kind === "popup" && choices) {
            choices.askRejectReason(presenter);
        }
    }

    function topupPressed() {
        if (!presenter || !acceptsPresses)
            return;
        spinnerShown = true;
        hideAllButtons();
        presenter.sendTopupAccept();
    }

    function readyPressed() {
        if (!presenter || !acceptsPresses)
            return;
        spinnerShown = false;
        hideAllButtons();
        presenter.sendOrderReady();
    }

    // The texts over the view's background, in the text colour of its state.
    // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
    // component, though QML resolves them there.
    // qmllint disable unqualified
    component OnColourLabel: Label {
        color: details.textColor
    }
    // A small caption above a value, faded on white only.
    component Caption: OnColourLabel {
        font.pixelSize: 14
        font.bold: details.colouredBackground
        opacity: details.colouredBackground ? 1 : 0.8
    }

    // qmllint enable unqualified
    Connections {
        target: details.presenter
        enabled: details.subscribed
        ignoreUnknownSignals: true
        function onEventDispatched(type, payload) {
            const p = details.presenter;
            if (type === "orderActionResponseEvent") {
                details.spinnerShown = false;
                const next = OrderActions.afterAnswer(payload.status, false);
                if (next.stopFollowing) {
                    details.hideAllButtons();
                    details.buttonRowRoom = false;
                    details.removeEventListening();
                    if (p.showReadyButton())
                        details.showReadyChoice();
                } else if (next.buttonsBack) {
                    details.fill();
                }
            } else if (type === "StatusChanged") {
                const processing = p.isProcessingAction;
                details.spinnerShown = processing && p.isNewOrder();
                if (!p.isNewOrder() || processing) {
                    if (p.showReadyButton())
                        details.showReadyChoice();
                    else
                        details.hideAllButtons();
                } else {
                    details.fill();
                }
                if (!p.isNewOrder())
                    details.removeEventListening();
            } else if (type === "orderExpiredEvent") {
                details.removeEventListening();
            }
        }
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
                    readonly property bool shown: details.statusBoxShown
                    Layout.alignment: Qt.AlignRight
                    implicitWidth: statusLabel.implicitWidth + 20
                    implicitHeight: statusLabel.implicitHeight + 8
                    color: "transparent"
                    radius: 6
                    border.width: shown ? 2 : 0
                    border.color: details.statusBoxColor
                    OnColourLabel {
                        id: statusLabel
                        objectName: "statusLabel"
                        anchors.centerIn: parent
                        text: details.presenter ? OrderTexts.statusText(details.presenter.status) : ""
                        font.pixelSize: details.isTablet ? 20 : 16
                        font.bold: true
                        color: details.statusBoxShown ? details.statusTextColor : details.textColor
                    }
                }
            }
        }

        OnColourLabel {
            id: descriptionLabel
            objectName: "descriptionLabel"
            // Takes no room on phones.
            visible: details.isTablet
            text: details.presenter ? details.itemCountText(details.presenter.productCount) : ""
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
                model: details.productsArray
                ScrollBar.vertical: ScrollBar {
                }
                // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
                // component, though QML resolves them there.
                // qmllint disable unqualified
                delegate: OrderDetailsMiniRender {
                    required property int index
                    required property string modelData
                    width: ListView.view.width
                    text: details.rowText(index, modelData)
                    large: details.isTablet
                }
                // qmllint enable unqualified
            }
        }

        RowLayout {
            id: buttonGrp
            objectName: "buttonGrp"
            Layout.fillWidth: true
            Layout.preferredHeight: details.buttonRowRoom ? (details.isTablet ? 65 : 48) : 0
            visible: details.buttonRowRoom
            spacing: 10
            Item {
                Layout.fillWidth: true
            }
            BusyIndicator {
                id: busyIndicator
                objectName: "busyIndicator"
                visible: details.spinnerShown || details.busy
                running: visible
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
            }
            ActionButton {
                id: acceptBtn
                objectName: "acceptBtn"
                visible: details.buttonSet === "acceptReject"
                enabled: !details.busy
                text: qsTr("Accept")
                Accessible.name: qsTr("Accept order %1").arg(details.presenter ? details.presenter.orderId_display : "")
                styleName: details.isTablet ? "greenButton" : "greenButtonPhone"
                visualWidth: details.isTablet ? 160 : 120
                visualHeight: details.isTablet ? 65 : 40
                onClicked: details.acceptPressed()
            }
            ActionButton {
                id: rejectBtn
                objectName: "rejectBtn"
                visible: details.buttonSet === "acceptReject"
                enabled: !details.busy
                text: qsTr("Reject")
                Accessible.name: qsTr("Reject order %1").arg(details.presenter ? details.presenter.orderId_display : "")
                styleName: details.isTablet ? "redButton" : "redButtonPhone"
                visualWidth: details.isTablet ? 110 : 90
                visualHeight: details.isTablet ? 65 : 40
                onClicked: details.rejectPressed()
            }
            ActionButton {
                id: readyBtn
                objectName: "readyBtn"
                visible: details.buttonSet === "ready"
                enabled: !details.busy
                text: qsTr("Ready")
                Accessible.name: qsTr("Order %1 is ready").arg(details.presenter ? details.presenter.orderId_display : "")
                styleName: details.isTablet ? "blueButton" : "blueButtonPhone"
                visualWidth: details.isTablet ? 160 : 120
                visualHeight: details.isTablet ? 65 : 40
                onClicked: details.readyPressed()
            }
            ActionButton {
                id: topupBtn
                objectName: "topupBtn"
                visible: details.buttonSet === "topup"
                enabled: !details.busy
                text: qsTr("Cash received")
                Accessible.name: qsTr("Cash received for order %1").arg(details.presenter ? details.presenter.orderId_display : "")
                styleName: details.isTablet ? "greenButton" : "greenButtonPhone"
                visualWidth: details.isTablet ? 200 : 150
                visualHeight: details.isTablet ? 65 : 40
                onClicked: details.topupPressed()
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

    states: [
        State {
            name: "new"
        },
        State {
            name: "topup"
        },
        State {
            name: "warning"
            PropertyChanges {
                target: details
                viewColor: StateColorModel.alertFill
                textColor: StateColorModel.alertText
                colouredBackground: true
            }
        },
        State {
            name: "danger"
            PropertyChanges {
                target: details
                viewColor: StateColorModel.urgentFill
                textColor: StateColorModel.urgentText
                colouredBackground: true
            }
        },
        State {
            name: "accepted"
        },
        State {
            name: "ready"
            PropertyChanges {
                target: details
                statusBoxShown: true
            }
        },
        State {
            name: "rejected"
            PropertyChanges {
                target: details
                statusBoxShown: true
                statusBoxColor: StateColorModel.rejectedBox
                statusTextColor: StateColorModel.rejectedText
            }
        },
        State {
            name: "rejectedTimeout"
            PropertyChanges {
                target: details
                statusBoxShown: true
                statusBoxColor: StateColorModel.rejectedTimeoutBox
                statusTextColor: StateColorModel.rejectedTimeoutText
            }
        }
    ]
}
