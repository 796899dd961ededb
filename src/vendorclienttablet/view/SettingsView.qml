import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vendorclienttablet
import "../components/Keyboard.js" as Keyboard

// Edits the shared settings record in place: the controller, the orders screen and the
// pop-ups hold the same record and see each change at once. Choices and the switch are
// stored at once; list edits reach storage with the next store of the record.
Page {
    id: settingsView
    objectName: "settingsView"
    title: qsTr("Settings")
    readonly property string styleName: "mediumLabel"
    font.pixelSize: state === "phone" ? 15 : 18

    property VendorSettings settings: null
    property int selectedPreset: -1
    property int selectedReason: -1

    readonly property var presetList: settings ? settings.presetWaitTimes : []
    readonly property var reasonList: settings ? settings.rejectReasons : []

    // Selection shown by each single choice, as the choice's text.
    property string soundSelection: ""
    property string newOrderSelection: ""
    property string acceptSelection: ""
    property string rejectSelection: ""
    property string posSelection: ""

    function open() {
        settings = StoredSettings.fetch();
        soundSelection = SettingsEditor.secondsText(settings.orderSoundInterval);
        newOrderSelection = String(settings.popupOnNewOrderMode);
        acceptSelection = String(settings.popupOnAcceptOrderMode);
        rejectSelection = String(settings.popupOnRejectOrderMode);
        // Staff see the mode that is in force, so never "none" while dockets are written.
        posSelection = String(settings.posIntegrationMode);
        settings.presetWaitTimes = SettingsEditor.sortedPresets(settings.presetWaitTimes);
        settings.rejectReasons = SettingsEditor.withDefaultReasons(settings.rejectReasons);
        state = DeviceInfo.currentDevice;
    }

    function store() {
        StoredSettings.save();
    }

    function pickSoundInterval(text) {
        soundSelection = text;
        settings.orderSoundInterval = SettingsEditor.millisecondsFor(text);
        store();
    }
    function pickNewOrderMode(text) {
        newOrderSelection = text;
        settings.popupOnNewOrderMode = Number(text);
        store();
    }
    function pickAcceptMode(text) {
        acceptSelection = text;
        settings.popupOnAcceptOrderMode = Number(text);
        store();
    }
    function pickRejectMode(text) {
        rejectSelection = text;
        settings.popupOnRejectOrderMode = Number(text);
        store();
    }
    function pickPosMode(text) {
        posSelection = text;
        settings.posIntegrationMode = Number(text);
        store();
    }
    function setShowReadyButton(on) {
        settings.showReadyButton = on;
        store();
    }

    function addPreset() {
        const added = SettingsEditor.addPreset(presetList, presetField.text);
        if (added === undefined)
            return;
        settings.presetWaitTimes = added;
        selectedPreset = -1;
        presetField.text = "";
    }
    function selectPreset(index) {
        selectedPreset = index;
        presetField.text = String(presetList[index].value);
    }
    function deletePreset() {
        presetField.text = "";
        const list = presetList.slice();
        list.splice(selectedPreset, 1);
        settings.presetWaitTimes = list;
        selectedPreset = -1;
    }

    function addReason() {
        const list = reasonList.slice();
        list.push(rejectReasonField.text);
        settings.rejectReasons = list;
        rejectReasonField.text = "";
    }
    function selectReason(index) {
        selectedReason = index;
        rejectReasonField.text = reasonList[index];
    }
    function deleteReason() {
        rejectReasonField.text = "";
        const list = reasonList.slice();
        list.splice(selectedReason, 1);
        settings.rejectReasons = list;
        selectedReason = -1;
    }
    function moveReason(delta) {
        const from = selectedReason;
        settings.rejectReasons = SettingsEditor.moveReason(reasonList, from, delta);
        selectedReason = from + delta;
    }

    Component.onCompleted: open()

    function leave() {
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
            PropertyChanges {
                target: headerRow
                height: 50
            }
        },
        State {
            name: "tablet"
            PropertyChanges {
                target: headerRow
                height: 70
            }
        }
    ]

    // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
    // component, though QML resolves them there.
    // qmllint disable unqualified
    component TouchButton: AccessibleButton {
        // As wide as its caption needs, so the text fields beside it keep their room.
        implicitWidth: Math.max(settingsView.touchSize + 24, implicitContentWidth + leftPadding + rightPadding + 24)
        implicitHeight: Math.max(settingsView.touchSize, implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    }
    component TouchField: TextField {
        implicitHeight: Math.max(settingsView.touchSize, implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
        // The style's own placeholder grey reads below 4.5:1 on the field.
        placeholderTextColor: "#5F6B73"
    }
    // qmllint enable unqualified

    // One single choice: its values as texts, the shown selection, and the pick. The
    // choices wrap within the given width; as a positioner its height follows the rows it
    // needs, so the next caption always starts below the last row.
    component ChoiceGroup: Flow {
        id: group
        property var choices: []      // [{ value: "1", text: "..." }]
        property string selected: ""
        signal picked(string value)
        spacing: 4
        Repeater {
            model: group.choices
            // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
            // component, though QML resolves them there.
            // qmllint disable unqualified
            RadioButton {
                required property var modelData
                objectName: "choice_" + modelData.value
                text: modelData.text
                implicitWidth: Math.max(settingsView.touchSize, implicitContentWidth + leftPadding + rightPadding)
                implicitHeight: Math.max(settingsView.touchSize, implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
                checked: group.selected === modelData.value
                onClicked: group.picked(modelData.value)
                // Qt 6.4's radio button does nothing on its own accessible actions.
                Accessible.onPressAction: clicked()
                Accessible.onToggleAction: clicked()
            }
            // qmllint enable unqualified
        }
    }

    component Caption: Label {
        font.bold: true
        color: "#222222"
        wrapMode: Text.WordWrap
        topPadding: 14
        bottomPadding: 2
    }

    // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
    // component, though QML resolves them there.
    // qmllint disable unqualified
    component ListFrame: Rectangle {
        border.color: "#CCCCCC"
        color: "#FFFFFF"
        height: settingsView.phone ? 150 : 200
    }
    component ListRow: Rectangle {
        property bool selected: false
        property alias text: rowText.text
        signal tapped
        width: ListView.view ? ListView.view.width : 0
        height: settingsView.touchSize
        color: selected ? "#3EC0E9" : "transparent"
        // One of a list to pick from: the row is a radio button to assistive technology.
        Accessible.role: Accessible.RadioButton
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.onPressAction: tapped()
        Accessible.onToggleAction: tapped()
        // Keyboard: Tab stops at the list's current row, Up and Down move it, Space or Enter
        // picks it as a tap does.
        activeFocusOnTab: ListView.isCurrentItem
        Keys.onSpacePressed: tapped()
        Keys.onReturnPressed: tapped()
        Keys.onEnterPressed: tapped()
        FocusRing {
            x: 2
            y: 2
            width: parent.width - 4
            height: parent.height - 4
            target: null
            radius: 4
            shown: parent.activeFocus
        }
        Label {
            id: rowText
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 10
            elide: Text.ElideRight
            // Dark on the light blue of the selection as on white.
            color: parent.selected ? "#1F1F1F" : "#333333"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: parent.tapped()
        }
    }

    // qmllint enable unqualified
    NewOrderNotice {
        id: newOrderNotice
        anchors.top: parent.top
        width: parent.width
        listening: settingsView.StackView.status === StackView.Active || !settingsView.StackView.view
        onBackToOrders: settingsView.leave()
    }

    Rectangle {
        id: headerRow
        objectName: "headerRow"
        anchors.top: newOrderNotice.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 70
        color: "#F4F4F4"
        TouchButton {
            objectName: "backButton"
            text: qsTr("Back")
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            onClicked: settingsView.leave()
        }
        Label {
            objectName: "logo"
            anchors.centerIn: parent
            text: "Corvella"
            font.pixelSize: settingsView.phone ? 22 : 30
            font.bold: true
            color: "#0584B4"
        }
    }

    Connections {
        target: settingsView.Window.window
        function onActiveFocusItemChanged() {
            // Qt 6.4's qmllint cannot type this call into a JavaScript library, though QML runs it.
            Keyboard.showInView(flick, settingsView.Window.activeFocusItem); // qmllint disable type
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

                    Caption {
                        width: parent.width
                        text: qsTr("Repeat the new-order sound every (seconds)")
                    }
                    ChoiceGroup {
                        id: soundIntervals
                        objectName: "soundIntervals"
                        width: parent.width
                        choices: Array.from(SettingsEditor.soundIntervalChoices, s => ({
                                        "value": s,
                                        "text": s
                                    }))
                        selected: settingsView.soundSelection
                        onPicked: value => settingsView.pickSoundInterval(value)
                    }

                    Caption {
                        width: parent.width
                        text: qsTr("Show order details by themselves")
                    }
                    ChoiceGroup {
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
                        selected: settingsView.newOrderSelection
                        onPicked: value => settingsView.pickNewOrderMode(value)
                    }

                    Caption {
                        width: parent.width
                        text: qsTr("When accepting an order")
                    }
                    ChoiceGroup {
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
                        selected: settingsView.acceptSelection
                        onPicked: value => settingsView.pickAcceptMode(value)
                    }

                    Caption {
                        width: parent.width
                        text: qsTr("When rejecting an order")
                    }
                    ChoiceGroup {
                        objectName: "popupOnRejectOrderMode"
                        width: parent.width
                        choices: [{
                                "value": "0",
                                "text": qsTr("Reject without a reason")
                            }, {
                                "value": "1",
                                "text": qsTr("Ask for a reason")
                            }]
                        selected: settingsView.rejectSelection
                        onPicked: value => settingsView.pickRejectMode(value)
                    }

                    Caption {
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
                        selected: settingsView.posSelection
                        onPicked: value => settingsView.pickPosMode(value)
                    }

                    Caption {
                        id: readyCaption
                        objectName: "readyButtonCaption"
                        width: parent.width
                        text: qsTr("Show a ready button on accepted orders")
                    }
                    Switch {
                        id: showReadyButtonToggle
                        objectName: "showReadyButtonToggle"
                        implicitWidth: Math.max(settingsView.touchSize, implicitIndicatorWidth + leftPadding + rightPadding)
                        implicitHeight: Math.max(settingsView.touchSize, implicitIndicatorHeight + topPadding + bottomPadding)
                        checked: settingsView.settings ? settingsView.settings.showReadyButton : false
                        Accessible.name: readyCaption.text
                        onToggled: settingsView.setShowReadyButton(checked)
                        // Qt 6.4's switch does nothing on its own accessible actions: they
                        // turn it as a tap does.
                        Accessible.onPressAction: {
                            toggle();
                            toggled();
                        }
                        Accessible.onToggleAction: {
                            toggle();
                            toggled();
                        }
                    }
                }

                Column {
                    objectName: "listsColumn"
                    width: form.columnWidth
                    spacing: 6

                    Caption {
                        width: parent.width
                        text: qsTr("Preset wait times (minutes)")
                    }
                    RowLayout {
                        width: parent.width
                        TouchField {
                            id: presetField
                            objectName: "presetField"
                            Layout.fillWidth: true
                            Accessible.name: qsTr("New preset wait time in minutes")
                            placeholderText: qsTr("Minutes")
                            inputMethodHints: Qt.ImhDigitsOnly
                        }
                        TouchButton {
                            objectName: "addPresetWaitTimeButton"
                            text: qsTr("Add")
                            Accessible.name: qsTr("Add the wait time")
                            enabled: presetField.text.length > 0
                            onClicked: settingsView.addPreset()
                        }
                        TouchButton {
                            objectName: "delPresetWaitTimeButton"
                            text: qsTr("Delete")
                            Accessible.name: qsTr("Delete the selected wait time")
                            enabled: settingsView.selectedPreset >= 0
                            onClicked: settingsView.deletePreset()
                        }
                    }
                    ListFrame {
                        width: parent.width
                        ListView {
                            id: presetWaitTimes
                            objectName: "presetWaitTimes"
                            anchors.fill: parent
                            anchors.margins: 1
                            clip: true
                            keyNavigationEnabled: true
                            onCountChanged: if (currentIndex < 0 && count > 0)
                                currentIndex = 0
                            model: settingsView.presetList
                            // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
                            // component, though QML resolves them there.
                            // qmllint disable unqualified
                            delegate: ListRow {
                                required property int index
                                required property var modelData
                                objectName: "preset_" + index
                                text: modelData.label
                                selected: index === settingsView.selectedPreset
                                onTapped: settingsView.selectPreset(index)
                            }
                            // qmllint enable unqualified
                        }
                    }

                    Caption {
                        width: parent.width
                        text: qsTr("Reject reasons")
                    }
                    RowLayout {
                        width: parent.width
                        TouchField {
                            id: rejectReasonField
                            objectName: "rejectReasonField"
                            Layout.fillWidth: true
                            Accessible.name: qsTr("New reject reason")
                            placeholderText: qsTr("Reason")
                        }
                        TouchButton {
                            objectName: "addRejectReasonButton"
                            text: qsTr("Add")
                            Accessible.name: qsTr("Add the reject reason")
                            enabled: rejectReasonField.text.length > 0
                            onClicked: settingsView.addReason()
                        }
                    }
                    RowLayout {
                        width: parent.width
                        TouchButton {
                            objectName: "delRejectReasonButton"
                            text: qsTr("Delete")
                            Accessible.name: qsTr("Delete the selected reject reason")
                            Layout.fillWidth: settingsView.phone
                            enabled: settingsView.selectedReason >= 0
                            onClicked: settingsView.deleteReason()
                        }
                        TouchButton {
                            objectName: "upReasonButton"
                            text: qsTr("Up")
                            Accessible.name: qsTr("Move the selected reject reason up")
                            Layout.fillWidth: settingsView.phone
                            enabled: settingsView.selectedReason > 0
                            onClicked: settingsView.moveReason(-1)
                        }
                        TouchButton {
                            objectName: "downReasonButton"
                            text: qsTr("Down")
                            Accessible.name: qsTr("Move the selected reject reason down")
                            Layout.fillWidth: settingsView.phone
                            enabled: settingsView.selectedReason >= 0 && settingsView.selectedReason < settingsView.reasonList.length - 1
                            onClicked: settingsView.moveReason(1)
                        }
                        // Keeps the three together at the left on a wide column.
                        Item {
                            Layout.fillWidth: true
                            visible: !settingsView.phone
                        }
                    }
                    ListFrame {
                        width: parent.width
                        ListView {
                            id: rejectReasonList
                            objectName: "rejectReasonList"
                            anchors.fill: parent
                            anchors.margins: 1
                            clip: true
                            keyNavigationEnabled: true
                            onCountChanged: if (currentIndex < 0 && count > 0)
                                currentIndex = 0
                            model: settingsView.reasonList
                            // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
                            // component, though QML resolves them there.
                            // qmllint disable unqualified
                            delegate: ListRow {
                                required property int index
                                required property string modelData
                                objectName: "reason_" + index
                                text: modelData
                                selected: index === settingsView.selectedReason
                                onTapped: settingsView.selectReason(index)
                            }
                            // qmllint enable unqualified
                        }
                    }
                }
            }
        }
    }
}
