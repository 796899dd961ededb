pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// One single choice of the settings screen: its values as texts, the selection shown, and
// the pick. The choices wrap within the given width; as a positioner its height follows the
// rows it needs, so the next caption always starts below the last row.
Flow {
    id: group
    // [{ value: "1", text: "..." }]
    property var choices: []
    property string selected: ""
    readonly property int touchSize: 48
    signal picked(string value)

    spacing: 4
    Repeater {
        model: group.choices
        RadioButton {
            required property var modelData
            objectName: "choice_" + modelData.value
            text: modelData.text
            implicitWidth: Math.max(group.touchSize, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(group.touchSize, implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
            checked: group.selected === modelData.value
            onClicked: {
                group.selected = modelData.value;
                group.picked(modelData.value);
            }
            // Qt 6.4's radio button does nothing on its own accessible actions.
            Accessible.onPressAction: clicked()
            Accessible.onToggleAction: clicked()
        }
    }
}
