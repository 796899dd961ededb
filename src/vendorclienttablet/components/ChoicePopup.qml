import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// The frame of the accept and reject choice pop-ups: modal, centred over the application,
// a title, a list of big choices and a close button. Its events go to the opener, which
// acts and removes it; the pop-up never removes itself and sends nothing to the order.
Popup {
    id: popup
    // "AcceptWithTime", "RejectWithReason" or "RemovePopup".
    signal popupEvent(string type)

    property string title: ""
    property string subtitle: ""
    property bool finished: false
    readonly property bool isTablet: DeviceInfo.isTablet
    default property alias choices: choiceColumn.data

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    width: parent ? Math.min(parent.width * (isTablet ? 0.6 : 0.95), 640) : 400
    height: parent ? Math.min(parent.height * 0.9, frame.implicitHeight) : 400

    // Escape closes it as the close button does.
    onClosed: if (!finished)
        raise("RemovePopup")
    // The keyboard starts on the first choice (the default time, the first reason): Enter
    // takes it, Up and Down go through the others.
    onOpened: focusChoice(0)
    KeyboardReturn {
        popup: popup
    }

    function choiceButtons() {
        const found = [];
        for (let i = 0; i < choiceColumn.children.length; ++i) {
            const item = choiceColumn.children[i];
            if (item.visible && item.activeFocusOnTab)
                found.push(item);
        }
        return found;
    }
    function focusChoice(index) {
        const buttons = choiceButtons();
        if (buttons.length === 0)
            return;
        buttons[Math.max(0, Math.min(buttons.length - 1, index))].forceActiveFocus(Qt.TabFocusReason);
    }
    function moveChoice(step) {
        const buttons = choiceButtons();
        let at = -1;
        for (let i = 0; i < buttons.length; ++i)
            if (buttons[i].activeFocus)
                at = i;
        focusChoice(at < 0 ? 0 : at + step);
    }

    function raise(type) {
        if (!finished)
            popupEvent(type);
    }

    background: Rectangle {
        radius: 12
        color: "#FFFFFF"
        border.color: "#90A4AE"
        border.width: 2
    }

    ColumnLayout {
        id: frame
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            // A column, not a layout: a layout keeps the height a wrapped title had at a
            // narrower width once the title fits on one line, and pushes the subtitle down
            // over the choices.
            Column {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "popupTitle"
                    width: parent.width
                    text: popup.title
                    font.pixelSize: popup.isTablet ? 24 : 20
                    font.bold: true
                    wrapMode: Text.WordWrap
                    color: "#263238"
                }
                Label {
                    width: parent.width
                    visible: text !== ""
                    text: popup.subtitle
                    font.pixelSize: 16
                    color: "#546E7A"
                    wrapMode: Text.WordWrap
                }
            }
            CloseButton {
                objectName: "closeBtn"
                Layout.alignment: Qt.AlignTop
                onClicked: popup.raise("RemovePopup")
            }
        }
        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: "#CFD8DC"
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: choiceColumn.implicitHeight + 24
            clip: true
            contentWidth: availableWidth
            ColumnLayout {
                id: choiceColumn
                Keys.onUpPressed: popup.moveChoice(-1)
                Keys.onDownPressed: popup.moveChoice(1)
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
            }
        }
    }
}
