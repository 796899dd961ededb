pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// Edits the shared settings record in place: the controller, the orders screen and the
// pop-ups hold the same record and see each change at once. Choices and the switch are
// stored at once; list edits reach storage with the next store of the record.
Page {
    id: settingsView
    objectName: "settingsView"
    title: qsTr("Settings")
    readonly property string styleName: "mediumLabel"
    font.pixelSize: phone ? 15 : 18

    property VendorSettings settings: null
    readonly property alias selectedReason: reasonEditor.selected

    readonly property var presetList: settings ? settings.presetWaitTimes : []
    readonly property var reasonList: settings ? settings.rejectReasons : []

    function open(): void {
        settings = StoredSettings.fetch();
        soundSection.intervals.selected = SettingsEditor.secondsText(settings.orderSoundInterval);
        newOrderModes.selected = String(settings.popupOnNewOrderMode);
        acceptModes.selected = String(settings.popupOnAcceptOrderMode);
        rejectModes.selected = String(settings.popupOnRejectOrderMode);
        doneGraceChoices.selected = String(settings.doneGraceMinutes);
        // Staff see the mode that is in force, so never "none" while dockets are written.
        posModes.selected = String(settings.posIntegrationMode);
        printerSection.open();
        settings.presetWaitTimes = SettingsEditor.sortedPresets(settings.presetWaitTimes);
        settings.rejectReasons = SettingsEditor.withDefaultReasons(settings.rejectReasons);
        state = DeviceInfo.currentDevice;
    }

    function addPreset(text: string): void {
        const added = SettingsEditor.addPreset(presetList, text);
        if (added === undefined)
            return;
        settings.presetWaitTimes = added;
        presetEditor.clear();
    }

    function addReason(text: string): void {
        settings.rejectReasons = reasonList.concat([text]);
        reasonEditor.field.text = "";
    }

    Component.onCompleted: open()

    function leave(): void {
        const nav = StackView.view;
        if (nav && nav.depth > 1 && nav.currentItem === settingsView)
            nav.pop();
    }

    // The device back key, and Escape on a desktop, leave as the back button does; caught
    // for the whole window so that a text field holding the focus does not swallow it.
    Shortcut {
        sequences: ["Esc", "Back"]
        context: Qt.WindowShortcut
        enabled: settingsView.StackView.status === StackView.Active
        onActivated: settingsView.leave()
    }

    // A fingertip's reach: every control takes touches over at least this in each direction.
    readonly property int touchSize: 48
    readonly property bool phone: state === "phone"
    states: [
        State {
            name: "phone"
        },
        State {
            name: "tablet"
        }
    ]

    NewOrderNotice {
        id: newOrderNotice
        anchors.top: parent.top
        width: parent.width
        listening: settingsView.StackView.status === StackView.Active || !settingsView.StackView.view
        onBackToOrders: settingsView.leave()
    }

    SettingsHeader {
        id: headerRow
        anchors.top: newOrderNotice.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: implicitHeight
        compact: settingsView.phone
        onBackWanted: settingsView.leave()
    }

    Connections {
        target: settingsView.Window.window
        function onActiveFocusItemChanged() {
            KeyboardScroll.showInView(flick, settingsView.Window.activeFocusItem);
        }
    }

    Flickable {
        id: flick
        objectName: "settingsFlickable"
        anchors.top: headerRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: formColumn.height + 40
        clip: true
        ScrollBar.vertical: ScrollBar {
        }

        // Positioners with widths given from above rather than layouts: wrapped choices
        // change their height after the width is known, which a layout pass can miss.
        Column {
            id: formColumn
            objectName: "formColumn"
            x: 20
            y: 10
            width: flick.width - 40

            Label {
                objectName: "formHeading"
                text: settingsView.title
                font.pixelSize: settingsView.font.pixelSize + 8
                color: "#0584B4"
            }

            Grid {
                id: form
                objectName: "form"
                columns: settingsView.phone ? 1 : 2
                columnSpacing: 30
                readonly property real columnWidth: settingsView.phone ? formColumn.width : Math.floor((formColumn.width - columnSpacing) / 2)

                Column {
                    objectName: "choicesColumn"
                    width: form.columnWidth

                    AlertSoundSettings {
                        id: soundSection
                        width: parent.width
                        settings: settingsView.settings
                    }

                    SettingsCaption {
                        width: parent.width
                        text: qsTr("Show order details by themselves")
                    }
                    ChoiceGroup {
                        id: newOrderModes
                        objectName: "popupOnNewOrderMode"
                        width: parent.width
                        choices: [{
                                "value": "0",
                                "text": qsTr("Never")
                            }, {
                                "value": "1",
                                "text": qsTr("When an order is selected")
                            }, {
                                "value": "2",
                                "text": qsTr("Also when new orders arrive")
                            }]
                        onPicked: value => {
                            settingsView.settings.popupOnNewOrderMode = Number(value);
                            StoredSettings.save();
                        }
                    }

                    SettingsCaption {
                        width: parent.width
                        text: qsTr("When accepting an order")
                    }
                    ChoiceGroup {
                        id: acceptModes
                        objectName: "popupOnAcceptOrderMode"
                        width: parent.width
                        choices: [{
                                "value": "0",
                                "text": qsTr("Accept without a time")
                            }, {
                                "value": "1",
                                "text": qsTr("Use the global wait time")
                            }, {
                                "value": "2",
                                "text": qsTr("Ask for a wait time")
                            }]
                        onPicked: value => {
                            settingsView.settings.popupOnAcceptOrderMode = Number(value);
                            StoredSettings.save();
                        }
                    }

                    SettingsCaption {
                        width: parent.width
                        text: qsTr("When rejecting an order")
                    }
                    ChoiceGroup {
                        id: rejectModes
                        objectName: "popupOnRejectOrderMode"
                        width: parent.width
                        choices: [{
                                "value": "0",
                                "text": qsTr("Reject without a reason")
                            }, {
                                "value": "1",
                                "text": qsTr("Ask for a reason")
                            }]
                        onPicked: value => {
                            settingsView.settings.popupOnRejectOrderMode = Number(value);
                            StoredSettings.save();
                        }
                    }

                    SettingsCaption {
                        width: parent.width
                        text: qsTr("Keep finished orders in the list for (minutes)")
                    }
                    ChoiceGroup {
                        id: doneGraceChoices
                        objectName: "doneGraceMinutes"
                        width: parent.width
                        choices: Array.from([0, 1, 2, 5, 10, 30], minutes => ({
                                        "value": String(minutes),
                                        "text": String(minutes)
                                    }))
                        onPicked: value => {
                            settingsView.settings.doneGraceMinutes = Number(value);
                            StoredSettings.save();
                        }
                    }

                    SettingsCaption {
                        width: parent.width
                        text: qsTr("Point-of-sale integration")
                    }
                    ChoiceGroup {
                        id: posModes
                        objectName: "posModes"
                        width: parent.width
                        choices: [{
                                "value": "0",
                                "text": qsTr("None")
                            }, {
                                "value": "1",
                                "text": qsTr("Write dockets (IMPOS)")
                            }, {
                                "value": "2",
                                "text": qsTr("NUPOS")
                            }]
                        onPicked: value => {
                            settingsView.settings.posIntegrationMode = Number(value);
                            StoredSettings.save();
                        }
                    }

                    SettingsSwitch {
                        width: parent.width
                        touchSize: settingsView.touchSize
                        captionName: "readyButtonCaption"
                        switchName: "showReadyButtonToggle"
                        text: qsTr("Show a ready button on accepted orders")
                        checked: settingsView.settings ? settingsView.settings.showReadyButton : false
                        onToggled: on => {
                            settingsView.settings.showReadyButton = on;
                            StoredSettings.save();
                        }
                    }
                }

                Column {
                    objectName: "listsColumn"
                    width: form.columnWidth
                    spacing: 6

                    SettingsCaption {
                        width: parent.width
                        text: qsTr("Preset wait times (minutes)")
                    }
                    EditableList {
                        id: presetEditor
                        width: parent.width
                        compact: settingsView.phone
                        rows: settingsView.presetList
                        textRole: "label"
                        valueRole: "value"
                        fieldName: "presetField"
                        fieldAccessibleName: qsTr("New preset wait time in minutes")
                        placeholderText: qsTr("Minutes")
                        digitsOnly: true
                        addName: "addPresetWaitTimeButton"
                        addAccessibleName: qsTr("Add the wait time")
                        deleteName: "delPresetWaitTimeButton"
                        deleteAccessibleName: qsTr("Delete the selected wait time")
                        listName: "presetWaitTimes"
                        rowName: "preset"
                        onAddWanted: text => settingsView.addPreset(text)
                        onEdited: rows => settingsView.settings.presetWaitTimes = rows
                    }

                    SettingsCaption {
                        width: parent.width
                        text: qsTr("Reject reasons")
                    }
                    EditableList {
                        id: reasonEditor
                        width: parent.width
                        compact: settingsView.phone
                        rows: settingsView.reasonList
                        reorderable: true
                        fieldName: "rejectReasonField"
                        fieldAccessibleName: qsTr("New reject reason")
                        placeholderText: qsTr("Reason")
                        addName: "addRejectReasonButton"
                        addAccessibleName: qsTr("Add the reject reason")
                        deleteName: "delRejectReasonButton"
                        deleteAccessibleName: qsTr("Delete the selected reject reason")
                        upName: "upReasonButton"
                        upAccessibleName: qsTr("Move the selected reject reason up")
                        downName: "downReasonButton"
                        downAccessibleName: qsTr("Move the selected reject reason down")
                        listName: "rejectReasonList"
                        rowName: "reason"
                        onAddWanted: text => settingsView.addReason(text)
                        onEdited: rows => settingsView.settings.rejectReasons = rows
                    }

                    PrinterSection {
                        id: printerSection
                        width: parent.width
                        settings: settingsView.settings
                        printQueue: AppModel.appController ? AppModel.appController.printQueue : null
                    }
                }
            }
        }
    }
}
