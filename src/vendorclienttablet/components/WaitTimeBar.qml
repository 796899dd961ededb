import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// The outlet's wait time: label and slider side by side on tablets, the label above the
// slider on phones. Only a slider let go by staff reports a change.
ColumnLayout {
    id: bar
    property bool phoneLayout: false
    // The shared record the time is stored in.
    property VendorSettings settings: StoredSettings.fetch()
    readonly property int minutes: settings ? settings.globalWaitTimeMins : 0
    readonly property WaitTimeSlider slider: phoneLayout ? phoneSlider : tabletSlider

    // Staff set a time, which is stored already.
    signal changedByUser(int minutes)

    // Puts the outlet's wait time into the shared record and saves it.
    function store(minutes: int): void {
        settings = StoredSettings.fetch();
        settings.globalWaitTimeMins = minutes;
        StoredSettings.save();
    }

    // A time the service reports: shown and stored.
    function take(minutes: int): void {
        if (slider.value !== minutes)
            slider.value = minutes;
        store(minutes);
    }

    function release(value: real): void {
        store(Math.round(value));
        changedByUser(Math.round(value));
    }

    spacing: 0

    RowLayout {
        objectName: "slider1"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        spacing: 16
        visible: !bar.phoneLayout
        // As wide as the widest time the slider can set, so the slider stays put while it is
        // dragged and no language's text runs into it.
        TextMetrics {
            id: widestWaitTime
            font: tabletLabel.font
            text: StoredSettings.waitTimeLabel(tabletSlider.to)
        }
        Label {
            id: tabletLabel
            objectName: "globalWaitTimeLabel"
            Layout.preferredWidth: Math.max(260, Math.ceil(widestWaitTime.advanceWidth))
            text: StoredSettings.waitTimeLabel(bar.minutes)
            font.pixelSize: 24
            font.bold: true
            color: "#263238"
        }
        WaitTimeSlider {
            id: tabletSlider
            objectName: "estimatedWaitTimeSlider"
            Layout.fillWidth: true
            onReleasedByUser: v => bar.release(v)
        }
        Item {
            objectName: "sliderSpacer"
            Layout.preferredWidth: 8
        }
    }

    ColumnLayout {
        objectName: "slider2"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 6
        spacing: 0
        visible: bar.phoneLayout
        Label {
            objectName: "globalWaitTimeLabel2"
            text: tabletLabel.text
            font.pixelSize: 20
            font.bold: true
            color: "#263238"
        }
        WaitTimeSlider {
            id: phoneSlider
            objectName: "estimatedWaitTimeSlider2"
            Layout.fillWidth: true
            onReleasedByUser: v => bar.release(v)
        }
    }
}
