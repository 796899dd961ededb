import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// One row of a settings list to pick from: a radio button to assistive technology. Tab
// stops at the list's current row, Up and Down move it, Space or Enter picks it as a tap does.
Rectangle {
    id: row
    property bool selected: false
    property alias text: rowText.text
    readonly property int touchSize: 48
    signal tapped

    width: ListView.view ? ListView.view.width : 0
    height: touchSize
    color: selected ? "#3EC0E9" : "transparent"
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: tapped()
    Accessible.onToggleAction: tapped()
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
        shown: row.activeFocus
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
        color: row.selected ? "#1F1F1F" : "#333333"
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
