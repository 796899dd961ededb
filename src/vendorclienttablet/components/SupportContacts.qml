pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The support pop-up's contact lines, the first one its heading.
Column {
    id: contacts

    required property var lines
    required property var lineSizes

    Repeater {
        model: contacts.lines
        Label {
            required property int index
            required property string modelData
            objectName: "supportLine" + index
            x: (contacts.width - width) / 2
            text: modelData
            font.pixelSize: contacts.lineSizes[index]
            font.bold: index === 0
            color: index === 0 ? "#0584B4" : "#333333"
        }
    }
}
