import QtQuick
import com.corvella.vendor

// A button that takes touches over a fingertip's reach, and is as wide as its caption needs
// so the text fields beside it keep their room.
AccessibleButton {
    readonly property int touchSize: 48
    implicitWidth: Math.max(touchSize + 24, implicitContentWidth + leftPadding + rightPadding + 24)
    implicitHeight: Math.max(touchSize, implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
}
