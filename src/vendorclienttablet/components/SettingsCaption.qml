import QtQuick
import QtQuick.Controls

// The caption over one setting of the settings screen.
Label {
    font.bold: true
    color: "#222222"
    wrapMode: Text.WordWrap
    topPadding: 14
    bottomPadding: 2
}
