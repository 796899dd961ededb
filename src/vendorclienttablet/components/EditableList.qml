pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// A list that staff edit on the settings screen: a field and its Add button, Delete (and,
// for a list whose order counts, Up and Down) for the selected row, and the rows to pick
// from. A picked row's value goes into the field. The objectNames name the parts after the
// list they edit.
Column {
    id: editor
    // The rows; `textRole` names the field a row shows and `valueRole` the one a pick puts
    // into the field, none for a list of texts.
    property var rows: []
    property string textRole: ""
    property string valueRole: ""
    property int selected: -1
    // Up and Down, on a row of their own with Delete.
    property bool reorderable: false
    property bool compact: false
    readonly property TouchField field: field
    property string fieldName: "field"
    property string fieldAccessibleName
    property string placeholderText
    property bool digitsOnly: false
    property string rowName: "row"
    property string listName: "list"
    property string deleteName: "delete"
    property string deleteAccessibleName
    property string addName: "add"
    property string addAccessibleName
    property string upName: "up"
    property string upAccessibleName
    property string downName: "down"
    property string downAccessibleName

    signal addWanted(string text)
    // The rows as staff edited them, a row deleted or moved.
    signal edited(var rows)

    // The field and the selection start afresh, after an add or a delete.
    function clear(): void {
        selected = -1;
        field.text = "";
    }

    function pick(index: int): void {
        selected = index;
        field.text = String(valueRole ? rows[index][valueRole] : rows[index]);
    }

    function deleteSelected(): void {
        const list = rows.slice();
        list.splice(selected, 1);
        clear();
        edited(list);
    }

    function moveSelected(delta: int): void {
        const from = selected;
        edited(SettingsEditor.moveReason(rows, from, delta));
        selected = from + delta;
    }

    spacing: 6

    component RowButton: TouchButton {
        Layout.fillWidth: editor.reorderable && editor.compact
    }

    RowLayout {
        width: parent.width
        TouchField {
            id: field
            objectName: editor.fieldName
            Layout.fillWidth: true
            Accessible.name: editor.fieldAccessibleName
            placeholderText: editor.placeholderText
            inputMethodHints: editor.digitsOnly ? Qt.ImhDigitsOnly : Qt.ImhNone
        }
        TouchButton {
            objectName: editor.addName
            text: qsTr("Add")
            Accessible.name: editor.addAccessibleName
            enabled: field.text.length > 0
            onClicked: editor.addWanted(field.text)
        }
        RowButton {
            visible: !editor.reorderable
            objectName: editor.reorderable ? "" : editor.deleteName
            text: qsTr("Delete")
            Accessible.name: editor.deleteAccessibleName
            enabled: editor.selected >= 0
            onClicked: editor.deleteSelected()
        }
    }
    RowLayout {
        width: parent.width
        visible: editor.reorderable
        RowButton {
            objectName: editor.reorderable ? editor.deleteName : ""
            text: qsTr("Delete")
            Accessible.name: editor.deleteAccessibleName
            enabled: editor.selected >= 0
            onClicked: editor.deleteSelected()
        }
        RowButton {
            objectName: editor.upName
            text: qsTr("Up")
            Accessible.name: editor.upAccessibleName
            enabled: editor.selected > 0
            onClicked: editor.moveSelected(-1)
        }
        RowButton {
            objectName: editor.downName
            text: qsTr("Down")
            Accessible.name: editor.downAccessibleName
            enabled: editor.selected >= 0 && editor.selected < editor.rows.length - 1
            onClicked: editor.moveSelected(1)
        }
        // Keeps the three together at the left on a wide column.
        Item {
            Layout.fillWidth: true
            visible: !editor.compact
        }
    }
    Rectangle {
        width: parent.width
        height: editor.compact ? 150 : 200
        border.color: "#CCCCCC"
        color: "#FFFFFF"
        ListView {
            objectName: editor.listName
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            keyNavigationEnabled: true
            onCountChanged: if (currentIndex < 0 && count > 0)
                currentIndex = 0
            model: editor.rows
            delegate: SettingsListRow {
                required property int index
                required property var modelData
                objectName: editor.rowName + "_" + index
                text: editor.textRole ? modelData[editor.textRole] : modelData
                selected: index === editor.selected
                onTapped: editor.pick(index)
            }
        }
    }
}
