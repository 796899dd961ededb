pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// One entry of the orders list: number, customer, products, note, age and status in the
// colours of the order's display state, with the buttons that act on the order right here.
// A tap outside the buttons is an item click, which the list turns into the details view.
Item {
    id: entry
    objectName: "orderEntry_" + (presenter ? presenter.so_id : "")

    // The displayed order, handed over once; the entry stays with it while it is listed.
    property OrderPresenter presenter: null
    readonly property OrderPresenter orderPresenter: presenter
    readonly property bool isTabletMode: DeviceInfo.isTablet
    // The screen's choice pop-ups (OrderChoices), which accept and reject ask through.
    property OrderChoices choices: null
    // The busy display: an action waits for its final answer, and no other can be taken.
    readonly property bool processing: presenter ? presenter.isProcessingAction : false
    // What waits, once an attempt to send it failed; it takes the buttons' place.
    readonly property string waitingText: presenter ? presenter.waitingText : ""
    // False for a moment after the list's rows moved: a press then is not acted on.
    property bool acceptsPresses: true
    // The list's keyboard choice: its buttons are in the Tab chain, the others' are not, so
    // that Tab goes from the chosen order to the controls after the list.
    property bool keyboardCurrent: false
    activeFocusOnTab: keyboardCurrent

    readonly property color textColor: presenter ? presenter.textColor : StateColorModel.defaultText
    readonly property bool colouredBackground: presenter ? presenter.colouredBackground : false
    readonly property var offered: presenter ? presenter.actions : []
    // What a press sends, asks or ignores; each press reads the settings.
    readonly property OrderActionPolicy policy: OrderActionPolicy {
    }

    // Tablet column widths, shared with the list's header; fixed, so no column moves.
    readonly property real numberColumnWidth: 120
    readonly property real ageColumnWidth: 170
    // Room for the spinner beside both buttons (a longer translation widens them), with the
    // row's three gaps and its end spacer.
    readonly property real buttonColumnWidth: Math.max(320, 48 + (buttons.count > 1 ? buttons.itemAt(0).implicitWidth + buttons.itemAt(1).implicitWidth : 0) + 3 * 8 + 4)

    signal itemClicked(var presenter)

    // One accessible item for the entry, pressed as a tap on it; the buttons are their own.
    Accessible.role: Accessible.Button
    Accessible.name: presenter ? presenter.accessibleSummary : ""
    Accessible.onPressAction: entry.itemClicked(entry.presenter)

    implicitWidth: 133
    implicitHeight: Math.max(isTabletMode ? 124 : 150, grid.implicitHeight + 2 * grid.anchors.margins)

    state: presenter ? presenter.displayState : "unknown"

    // The keys of the list (A, R) act as a tap on the button that shows; a key never lands on
    // an order that moved under it, so the pause after a change does not hold it back.
    function acceptKey(): bool {
        return keyPress("accept");
    }
    function rejectKey(): bool {
        return keyPress("reject");
    }
    function keyPress(action: string): bool {
        if (offered.indexOf(action) < 0 || presenter.busy)
            return false;
        press(action);
        return true;
    }

    function press(action: string) {
        if (policy.press(presenter, action) !== OrderActionPolicy.Ask || !choices)
            return;
        if (action === "accept")
            choices.askAcceptTime(presenter);
        else
            choices.askRejectReason(presenter);
    }

    // The texts over the entry's background, in the text colour of its state.
    component OnColourLabel: Label {
        color: entry.textColor
    }

    Rectangle {
        id: background
        objectName: "entryBackground"
        anchors.fill: parent
        color: entry.presenter ? entry.presenter.fillColor : "transparent"
    }
    Rectangle {
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        height: 1
        color: "#CFD8DC"
    }
    // The list's keyboard choice, inside the entry so that the list's clip keeps it whole.
    FocusRing {
        objectName: "entryFocusRing"
        x: 2
        y: 2
        width: entry.width - 4
        height: entry.height - 4
        target: null
        radius: 4
        shown: entry.activeFocus
    }

    // Underneath the buttons, so a press on a button never reaches it.
    MouseArea {
        id: tapArea
        objectName: "entryTapArea"
        anchors.fill: parent
        // Presses on the button row stop there, even on a button that is disabled.
        onClicked: mouse => {
            const inRow = tapArea.mapToItem(btnGroup, mouse.x, mouse.y);
            if (btnGroup.contains(inRow))
                return;
            entry.itemClicked(entry.presenter);
        }
    }

    GridLayout {
        id: grid
        anchors.fill: parent
        anchors.margins: entry.isTabletMode ? 12 : 10
        columns: entry.isTabletMode ? 4 : 2
        columnSpacing: entry.isTabletMode ? 16 : 8
        rowSpacing: 4

        // The order number, readable from a step away.
        ColumnLayout {
            Layout.row: 0
            Layout.column: 0
            Layout.alignment: Qt.AlignTop | Qt.AlignLeft
            Layout.preferredWidth: entry.isTabletMode ? entry.numberColumnWidth : -1
            Layout.minimumWidth: entry.isTabletMode ? entry.numberColumnWidth : -1
            Layout.maximumWidth: entry.isTabletMode ? entry.numberColumnWidth : Infinity
            spacing: 0
            OnColourLabel {
                objectName: "orderCaption"
                text: qsTr("ORDER")
                font.pixelSize: entry.isTabletMode ? 14 : 12
                font.bold: true
                // Faded on white only: on a coloured background it would lose its contrast.
                opacity: entry.colouredBackground ? 1 : 0.8
            }
            OnColourLabel {
                id: orderIdLabel
                objectName: "orderIdLabel"
                text: entry.presenter ? entry.presenter.orderId_display : ""
                font.pixelSize: entry.isTabletMode ? 46 : 32
                font.bold: true
            }
        }

        ColumnLayout {
            Layout.row: entry.isTabletMode ? 0 : 1
            Layout.column: entry.isTabletMode ? 1 : 0
            Layout.columnSpan: entry.isTabletMode ? 1 : 2
            Layout.fillWidth: true
            // The same share of the row for every entry, whatever the length of its texts,
            // so the columns right of it line up from entry to entry and with the header.
            Layout.preferredWidth: 0
            Layout.alignment: Qt.AlignTop
            spacing: 4
            OnColourLabel {
                id: nameLabel
                objectName: "nameLabel"
                Layout.fillWidth: true
                text: entry.presenter ? entry.presenter.customer_name : ""
                // A long name takes a second line rather than losing its end.
                wrapMode: Text.Wrap
                font.pixelSize: entry.isTabletMode ? 24 : 19
                font.bold: true
            }
            PromiseLine {
                Layout.fillWidth: true
                presenter: entry.presenter
                font.pixelSize: entry.isTabletMode ? 21 : 17
            }
            OnColourLabel {
                id: productsLabel
                objectName: "productsLabel"
                Layout.fillWidth: true
                text: entry.presenter ? entry.presenter.cached_products_string : ""
                wrapMode: Text.WordWrap
                font.pixelSize: entry.isTabletMode ? 19 : 16
                font.weight: entry.colouredBackground ? Font.DemiBold : Font.Normal
            }
            OrderNote {
                id: notesLabel
                objectName: "notesLabel"
                Layout.fillWidth: true
                text: entry.presenter ? entry.presenter.note : ""
                allergy: entry.presenter ? entry.presenter.noteIsAllergy : false
                pixelSize: entry.isTabletMode ? 18 : 15
            }
        }

        // Age, and the status where the variant shows it; the room stays the same in every
        // variant so that the entry does not jump when the order changes state.
        ColumnLayout {
            Layout.row: 0
            Layout.alignment: entry.isTabletMode ? (Qt.AlignTop | Qt.AlignLeft) : (Qt.AlignTop | Qt.AlignRight)
            Layout.preferredWidth: entry.isTabletMode ? entry.ageColumnWidth : -1
            Layout.minimumWidth: entry.isTabletMode ? entry.ageColumnWidth : -1
            Layout.maximumWidth: entry.isTabletMode ? entry.ageColumnWidth : Infinity
            Layout.column: entry.isTabletMode ? 2 : 1
            spacing: 2
            OnColourLabel {
                id: ageLabel
                objectName: "ageLabel"
                Layout.alignment: entry.isTabletMode ? Qt.AlignLeft : Qt.AlignRight
                text: entry.presenter ? entry.presenter.age_human : ""
                font.pixelSize: entry.isTabletMode ? 32 : 22
                font.bold: true
                font.family: "DejaVu Sans Mono"
            }
            Item {
                Layout.preferredHeight: statusLabel.implicitHeight
                Layout.preferredWidth: statusLabel.implicitWidth
                Layout.alignment: entry.isTabletMode ? Qt.AlignLeft : Qt.AlignRight
                OnColourLabel {
                    id: statusLabel
                    objectName: "statusLabel"
                    text: entry.presenter ? entry.presenter.shortStatusText : ""
                    visible: entry.presenter ? entry.presenter.statusShown : false
                    // Large text on phones too: it reads at 3:1 on the list's light red
                    // while the connection is lost.
                    font.pixelSize: entry.isTabletMode ? 22 : 19
                    font.bold: true
                    color: entry.presenter ? entry.presenter.statusColor : entry.textColor
                }
            }
        }

        RowLayout {
            id: btnGroup
            objectName: "btnGroup"
            Layout.row: entry.isTabletMode ? 0 : 2
            Layout.column: entry.isTabletMode ? 3 : 0
            Layout.columnSpan: entry.isTabletMode ? 1 : 2
            Layout.fillWidth: !entry.isTabletMode
            Layout.alignment: entry.isTabletMode ? Qt.AlignVCenter | Qt.AlignRight : Qt.AlignRight
            // Fixed room in every variant: no jump when the buttons change.
            Layout.preferredWidth: entry.isTabletMode ? entry.buttonColumnWidth : -1
            Layout.minimumWidth: entry.isTabletMode ? entry.buttonColumnWidth : 0
            Layout.maximumWidth: entry.isTabletMode ? entry.buttonColumnWidth : Infinity
            Layout.preferredHeight: entry.isTabletMode ? 65 : 48
            spacing: 8

            Item {
                Layout.fillWidth: true
            }
            Label {
                id: waitingLabel
                objectName: "waitingLabel"
                visible: entry.waitingText !== ""
                Layout.fillWidth: true
                text: entry.waitingText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignRight
                font.pixelSize: entry.isTabletMode ? 17 : 15
                font.bold: true
                color: entry.textColor
            }
            BusyIndicator {
                id: spinner
                objectName: "spinner"
                visible: entry.processing
                running: visible
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
            }
            // In the order of the presenter's actions; those not offered now keep their place
            // hidden, so that the row's room stays the same in every variant.
            Repeater {
                id: buttons
                model: [{
                        "action": "accept",
                        "name": "acceptButton",
                        "caption": qsTr("Accept"),
                        "spoken": qsTr("Accept order %1"),
                        "style": "greenButton",
                        "tablet": 135,
                        "phone": 110
                    }, {
                        "action": "reject",
                        "name": "rejectButton",
                        "caption": qsTr("Reject"),
                        "spoken": qsTr("Reject order %1"),
                        "style": "redButton",
                        "tablet": 85,
                        "phone": 90
                    }, {
                        "action": "topup",
                        "name": "cashButton",
                        "caption": qsTr("Cash received"),
                        "spoken": qsTr("Cash received for order %1"),
                        "style": "greenButton",
                        "tablet": 180,
                        "phone": 150
                    }, {
                        "action": "ready",
                        "name": "readyButton",
                        "caption": qsTr("Ready"),
                        "spoken": qsTr("Order %1 is ready"),
                        "style": "blueButton",
                        "tablet": 135,
                        "phone": 0
                    }]
                ActionButton {
                    required property var modelData
                    objectName: modelData.name
                    visible: entry.offered.indexOf(modelData.action) >= 0
                    focusPolicy: entry.keyboardCurrent ? Qt.TabFocus : Qt.NoFocus
                    text: modelData.caption
                    Accessible.name: modelData.spoken.arg(entry.presenter ? entry.presenter.orderId_display : "")
                    styleName: modelData.style + (entry.isTabletMode ? "" : "Phone")
                    visualWidth: entry.isTabletMode ? modelData.tablet : (modelData.phone > 0 ? modelData.phone : Math.max(48, (entry.width - 20) / 2))
                    visualHeight: entry.isTabletMode ? 65 : 40
                    enabled: !entry.processing
                    onClicked: if (entry.acceptsPresses)
                        entry.press(modelData.action)
                }
            }
            Item {
                id: buttonSpacer
                objectName: "buttonSpacer"
                // Room only on tablets.
                visible: entry.isTabletMode
                Layout.preferredWidth: entry.isTabletMode ? 4 : 0
            }
        }
    }
}
