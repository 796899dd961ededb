pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// What staff must know while they work, one line per notice, at the top of the orders
// screen in every layout. Any source posts its notices to the status area presenter by key;
// this only shows them: warnings stand out from the rest, a notice that may be closed
// has a close control, and one that says what to mend leads to the settings where it is
// mended, by a press anywhere on it. No notice, no room taken.
Item {
    id: area
    objectName: "statusArea"

    signal settingsWanted

    property StatusAreaPresenter notices: AppModel.statusArea
    readonly property bool compact: !DeviceInfo.isTablet
    readonly property int rowHeight: compact ? 40 : 44

    implicitHeight: rows.implicitHeight
    visible: repeater.count > 0

    ColumnLayout {
        id: rows
        width: area.width
        spacing: 0

        Repeater {
            id: repeater
            model: area.notices
            delegate: Rectangle {
                id: notice
                required property var model
                objectName: "notice_" + notice.model.key
                readonly property bool warning: notice.model.level === "warning"
                readonly property bool leads: notice.model.leadsTo === "settings"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(area.rowHeight, line.implicitHeight + 12)
                color: warning ? "#FFF3D6" : "#ECEFF1"
                Rectangle {
                    // The warning's edge, the first thing the eye finds.
                    anchors {
                        left: parent.left
                        top: parent.top
                        bottom: parent.bottom
                    }
                    width: 6
                    color: notice.warning ? "#B25E00" : "#78909C"
                }
                TapHandler {
                    enabled: notice.leads
                    onTapped: area.settingsWanted()
                }
                Rectangle {
                    anchors {
                        left: parent.left
                        right: parent.right
                        bottom: parent.bottom
                    }
                    height: 1
                    color: "#CFD8DC"
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: area.compact ? 14 : 20
                    anchors.rightMargin: 4
                    spacing: 8
                    Label {
                        objectName: "noticeIcon"
                        visible: notice.warning
                        text: "\u26A0"
                        font.pixelSize: area.compact ? 16 : 18
                        font.bold: true
                        color: "#6B3A00"
                    }
                    Label {
                        id: line
                        objectName: "noticeText"
                        Layout.fillWidth: true
                        text: notice.model.text
                        wrapMode: Text.WordWrap
                        font.pixelSize: area.compact ? 15 : 17
                        font.bold: notice.warning
                        color: notice.warning ? "#4A2800" : "#263238"
                    }
                    AccessibleButton {
                        id: settingsButton
                        objectName: "settings_" + notice.model.key
                        visible: notice.leads
                        flat: true
                        focusPolicy: Qt.TabFocus
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        implicitHeight: 40
                        font.pixelSize: area.compact ? 15 : 17
                        font.bold: true
                        text: qsTr("Settings") + " \u203A"
                        Accessible.name: qsTr("Open the settings: %1").arg(notice.model.text)
                        contentItem: Label {
                            text: settingsButton.text
                            font: settingsButton.font
                            color: "#4A2800"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: area.settingsWanted()
                        FocusRing {
                            target: parent.background
                            shown: parent.visualFocus
                        }
                    }
                    AccessibleButton {
                        id: dismissButton
                        objectName: "dismiss_" + notice.model.key
                        visible: notice.model.dismissable
                        flat: true
                        focusPolicy: Qt.TabFocus
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        implicitWidth: 48
                        implicitHeight: 40
                        font.pixelSize: 18
                        text: "\u2715"
                        Accessible.name: qsTr("Close this notice")
                        contentItem: Label {
                            text: dismissButton.text
                            font: dismissButton.font
                            color: "#263238"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: area.notices.dismiss(notice.model.key)
                        FocusRing {
                            target: parent.background
                            shown: parent.visualFocus
                        }
                    }
                }
            }
        }
    }
}
