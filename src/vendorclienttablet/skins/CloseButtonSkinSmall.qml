import QtQuick

// The close button of the pop-ups on phones: the same circle and mark, 15 by 15.
CloseButtonSkin {
    objectName: "closeButtonSkinSmall"
    implicitWidth: 15
    implicitHeight: 15
    markWeight: 0.12
}
