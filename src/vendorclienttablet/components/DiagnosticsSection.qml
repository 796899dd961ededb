import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import com.corvella.vendor

// The support pop-up's diagnostics: what support asks for on the telephone, a button that
// copies it with the last log lines, and one that saves it with the log files as one
// archive into a folder staff choose, such as a USB stick.
Column {
    id: section
    objectName: "diagnosticsSection"

    property bool compact: false
    property string summary: ""
    property string status: ""
    readonly property int textSize: compact ? 10 : 15

    spacing: compact ? 4 : 8

    function refresh() {
        summary = DiagnosticsReport.summary();
    }
    function copy() {
        const lines = DiagnosticsReport.copyToClipboard();
        status = lines > 0 ? qsTr("Copied, with the last %n log line(s).", "", lines) : qsTr("Copied, without log lines.");
    }
    function saveTo(folder) {
        const result = DiagnosticsReport.saveArchive(folder);
        status = result.ok ? qsTr("Saved %1").arg(result.path) : qsTr("Not saved: %1").arg(result.error);
        return result;
    }

    Component.onCompleted: refresh()

    Label {
        text: qsTr("Diagnostics")
        font.pixelSize: section.textSize + 2
        font.bold: true
        color: "#0584B4"
    }
    Label {
        objectName: "diagnosticsSummary"
        width: section.width
        text: section.summary
        // Lines break between words; a path longer than the line breaks anywhere.
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        font.family: "DejaVu Sans Mono"
        font.pixelSize: section.textSize
        color: "#333333"
    }
    Row {
        spacing: section.compact ? 6 : 12
        AccessibleButton {
            objectName: "copyDiagnosticsButton"
            implicitHeight: 48
            text: qsTr("Copy for support")
            font.pixelSize: section.textSize
            onClicked: section.copy()
        }
        AccessibleButton {
            objectName: "saveDiagnosticsButton"
            implicitHeight: 48
            text: qsTr("Save archive…")
            font.pixelSize: section.textSize
            onClicked: folderDialog.open()
        }
    }
    Label {
        objectName: "diagnosticsStatus"
        width: section.width
        visible: text.length > 0
        text: section.status
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        font.pixelSize: section.textSize
        color: "#333333"
    }

    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        title: qsTr("Folder for the diagnostics archive")
        onAccepted: section.saveTo(selectedFolder)
    }
}
