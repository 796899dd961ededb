import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The settings screen's sound section: how often the new-order alert repeats, how loud it
// is, and a button to hear it at that loudness before an order does. Each change is stored
// at once, and the controller's next alert takes it.
Column {
    id: section
    objectName: "alertSoundSettings"

    property VendorSettings settings: null
    readonly property alias intervals: soundIntervals
    readonly property int touchSize: 48

    SettingsCaption {
        width: parent.width
        text: qsTr("Repeat the new-order sound every (seconds)")
    }
    ChoiceGroup {
        id: soundIntervals
        objectName: "soundIntervals"
        width: parent.width
        choices: Array.from(SettingsEditor.soundIntervalChoices, s => ({
                        "value": s,
                        "text": s
                    }))
        onPicked: value => {
            section.settings.orderSoundInterval = SettingsEditor.millisecondsFor(value);
            StoredSettings.save();
        }
    }

    // One row where it fits, so the form stays within a tablet's screen; wrapped on a phone.
    Flow {
        width: parent.width
        spacing: 12
        topPadding: 8
        Label {
            id: volumeCaption
            height: section.touchSize
            verticalAlignment: Text.AlignVCenter
            font.bold: true
            color: "#222222"
            text: qsTr("Alert volume")
        }
        Slider {
            id: volume
            objectName: "alertVolumeSlider"
            width: Math.min(220, section.width)
            height: section.touchSize
            from: 0
            to: 100
            stepSize: 5
            snapMode: Slider.SnapAlways
            value: section.settings ? section.settings.alertVolume : 100
            Accessible.name: volumeCaption.text
            onMoved: {
                section.settings.alertVolume = Math.round(value);
                // A drag is stored once, when it ends; a key press at once.
                if (!pressed)
                    StoredSettings.save();
            }
            onPressedChanged: if (!pressed)
                StoredSettings.save()
        }
        Label {
            id: volumeText
            objectName: "alertVolumeText"
            width: Math.max(implicitWidth, 64)
            height: section.touchSize
            verticalAlignment: Text.AlignVCenter
            font.bold: volume.value === 0
            color: volume.value === 0 ? "#8E1B1B" : "#222222"
            text: volume.value === 0 ? qsTr("Muted") : qsTr("%1 %").arg(Math.round(volume.value))
        }
        AccessibleButton {
            objectName: "playAlertButton"
            implicitHeight: section.touchSize
            text: qsTr("Play the alert")
            Accessible.name: text
            onClicked: AppModel.appController.playAlert()
        }
    }
}
