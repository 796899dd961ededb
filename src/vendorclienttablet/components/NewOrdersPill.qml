import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// Says that new orders wait out of sight (above the list, or before the strip's start); a
// tap goes to them (a screen reader's press too).
AccessibleButton {
    id: pill
    objectName: "newOrdersPill"

    property int count: 0
    // The strip's start is on the left.
    property bool horizontal: false

    visible: count > 0
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    padding: 0
    leftPadding: 18
    rightPadding: 18
    implicitHeight: 40
    font.pixelSize: 17
    font.bold: true
    text: horizontal ? qsTr("◀ %n new order(s)", "", count) : qsTr("▲ %n new order(s)", "", count)
    contentItem: Label {
        text: pill.text
        font: pill.font
        color: "#FFFFFF"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: pill.down ? "#0B3D6B" : "#0D47A1"
        border.color: "#FFFFFF"
        border.width: 2
        FocusRing {
            target: parent
            shown: pill.visualFocus
        }
    }
}
