import QtQuick
import QtQuick.Controls

// The outlet's wait time in minutes, 0 to 60 in steps of 5. The value shows over the handle
// while it is dragged; only letting go counts as a change by staff.
Slider {
    id: slider
    from: 0
    to: 60
    stepSize: 5
    snapMode: Slider.SnapAlways
    implicitHeight: 56
    signal releasedByUser(real value)

    onPressedChanged: if (!pressed)
        releasedByUser(value)
    // A step by the arrow keys is a change by staff at once; a drag counts when let go.
    onMoved: if (!pressed)
        releasedByUser(value)
    Accessible.name: qsTr("Global wait time: %1").arg(minutesText(value))

    function minutesText(v) {
        const m = Math.round(v);
        return m === 0 ? qsTr("ASAP") : qsTr("%n min", "", m);
    }

    // The handle carries an id that the slider's parts use, which makes Qt build it at once
    // instead of deferring it; a slider that is made once pays nothing for it.
    // qmllint disable deferred-property-id
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        implicitWidth: 36
        implicitHeight: 36
        radius: 18
        color: slider.pressed ? "#1F6F38" : "#2E9E4F"
        border.color: "#FFFFFF"
        border.width: 2
        Rectangle {
            objectName: "sliderValueBubble"
            visible: slider.pressed
            anchors.bottom: parent.top
            anchors.bottomMargin: 6
            anchors.horizontalCenter: parent.horizontalCenter
            width: bubbleText.implicitWidth + 16
            height: bubbleText.implicitHeight + 8
            radius: 6
            color: "#263238"
            Text {
                id: bubbleText
                anchors.centerIn: parent
                text: slider.minutesText(slider.value)
                color: "#FFFFFF"
                font.pixelSize: 18
                font.bold: true
            }
        }
    }
    // The keyboard's Left and Right step it; the ring goes round the handle.
    FocusRing {
        target: slider.handle
        radiusOfTarget: 18
        shown: slider.visualFocus
    }
    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 8
        radius: 4
        color: "#CFD8DC"
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 4
            color: "#8BD3A0"
        }
    }
}
