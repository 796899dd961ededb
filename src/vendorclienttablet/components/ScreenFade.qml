import QtQuick
import com.corvella.vendor

// The orders screen's background, which fades into a colour when the connection is lost
// or found: ten steps of 50 ms, on the scheduler's timer so tests can step through it.
Item {
    id: fade
    property color colour: "#FFFFFF"
    property real level: 1
    readonly property int ticks: 10
    readonly property int tickMs: 50

    function fadeIn(to: color): void {
        colour = to;
        level = 0;
        timer.restart();
    }

    Rectangle {
        anchors.fill: parent
        color: "#FFFFFF"
    }
    Rectangle {
        objectName: "screenBackground"
        anchors.fill: parent
        color: fade.colour
        opacity: fade.level
    }
    SchedulerTimer {
        id: timer
        objectName: "fadeTimer"
        interval: fade.tickMs
        repeatCount: fade.ticks
        onTriggered: fade.level = Math.min(1, currentCount / fade.ticks)
        onCompleted: fade.level = 1
    }
}
