import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// An order's note in a box of its own with a mark before it, so that it never reads as one
// more item of the order; a note that warns of an allergy is red, with "Allergy" before it,
// for the eye and for a screen reader. Its own light colours keep it readable on the amber
// and red backgrounds of waiting orders. Takes no room without a note.
Rectangle {
    id: box
    objectName: "orderNote"

    // The note as the order presenter gives it, and whether it warns of an allergy.
    property string text: ""
    property bool allergy: false
    property real pixelSize: 16

    visible: text !== ""
    implicitWidth: row.implicitWidth + 2 * row.anchors.margins
    implicitHeight: row.implicitHeight + 2 * row.anchors.margins
    radius: 6
    color: allergy ? "#FDE8E8" : "#FFF6D9"
    border.width: 2
    border.color: allergy ? "#B3261E" : "#8A6A00"

    Accessible.role: Accessible.StaticText
    Accessible.name: allergy ? qsTr("Allergy: %1").arg(text) : text

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Math.round(box.pixelSize * 0.4)
        spacing: Math.round(box.pixelSize * 0.4)
        Label {
            objectName: "noteMark"
            Layout.alignment: Qt.AlignTop
            text: box.allergy ? "⚠" : "✎"
            color: box.allergy ? "#A4161A" : "#6B5200"
            font.pixelSize: box.pixelSize
            font.bold: true
            Accessible.ignored: true
        }
        Label {
            objectName: "allergyLabel"
            Layout.alignment: Qt.AlignTop
            visible: box.allergy
            text: qsTr("Allergy")
            color: "#A4161A"
            font.pixelSize: box.pixelSize
            font.bold: true
            Accessible.ignored: true
        }
        Label {
            objectName: "noteText"
            Layout.fillWidth: true
            text: box.text
            wrapMode: Text.Wrap
            color: box.allergy ? "#5C0B0E" : "#263238"
            font.pixelSize: box.pixelSize
            font.bold: box.allergy
            Accessible.ignored: true
        }
    }
}
