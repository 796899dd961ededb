import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The receipt printer of the settings screen: where it is, its paper and the copies of each
// docket, and a test page that says whether the printer took it. An address is stored only
// once it is one; the message under the field says what is wrong with it.
Column {
    id: section
    objectName: "printerSection"

    property VendorSettings settings: null
    property PrintQueue printQueue: null
    property string addressProblem: ""
    property string testResult: ""

    spacing: 6

    function open(): void {
        addressField.text = settings ? settings.printerAddress : "";
        addressProblem = "";
        testResult = "";
        paperWidths.selected = settings ? String(settings.printerPaperWidth) : "80";
        copies.selected = settings ? String(settings.printerCopies) : "1";
    }

    function storeAddress(text: string): void {
        addressProblem = SettingsEditor.printerAddressProblem(text);
        if (addressProblem.length > 0 || !settings)
            return;
        settings.printerAddress = text.trim();
        StoredSettings.save();
    }

    Connections {
        target: section.printQueue
        function onTestPrintFinished(taken: bool, message: string): void {
            section.testResult = message;
        }
    }

    SettingsCaption {
        width: parent.width
        text: qsTr("Receipt printer")
    }
    TouchField {
        id: addressField
        objectName: "printerAddressField"
        width: parent.width
        placeholderText: qsTr("tcp://192.168.1.50 or file:///dev/usb/lp0 (empty: none)")
        Accessible.name: qsTr("Receipt printer address")
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhUrlCharactersOnly
        onEditingFinished: section.storeAddress(text)
    }
    Label {
        objectName: "printerAddressProblem"
        width: parent.width
        visible: text.length > 0
        text: section.addressProblem
        wrapMode: Text.WordWrap
        color: "#B00020"
    }
    SettingsCaption {
        width: parent.width
        text: qsTr("Paper width")
    }
    ChoiceGroup {
        id: paperWidths
        objectName: "printerPaperWidths"
        width: parent.width
        choices: [{
                "value": "58",
                "text": qsTr("58 mm")
            }, {
                "value": "80",
                "text": qsTr("80 mm")
            }]
        onPicked: value => {
            section.settings.printerPaperWidth = Number(value);
            StoredSettings.save();
        }
    }
    SettingsCaption {
        width: parent.width
        text: qsTr("Copies of each docket")
    }
    ChoiceGroup {
        id: copies
        objectName: "printerCopies"
        width: parent.width
        choices: [{
                "value": "1",
                "text": "1"
            }, {
                "value": "2",
                "text": "2"
            }, {
                "value": "3",
                "text": "3"
            }]
        onPicked: value => {
            section.settings.printerCopies = Number(value);
            StoredSettings.save();
        }
    }
    AccessibleButton {
        objectName: "testPrintButton"
        implicitHeight: 48
        text: qsTr("Test print")
        enabled: section.printQueue !== null && !section.printQueue.testPrinting && section.settings !== null && section.settings.printerAddress.length > 0
        onClicked: {
            section.testResult = qsTr("Printing…");
            section.printQueue.testPrint();
        }
    }
    Label {
        objectName: "testPrintResult"
        width: parent.width
        visible: text.length > 0
        text: section.testResult
        wrapMode: Text.WordWrap
        color: "#333333"
    }
}
