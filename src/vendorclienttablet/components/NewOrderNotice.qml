import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The notice, on a screen pushed over the orders screen, that a new order waits: shown when
// one arrives while the screen is up, or when one already waits as it opens. A tap on it
// leads back to the orders.
Rectangle {
    id: notice
    objectName: "topBar"

    // Follows the controller only while its screen is the one shown.
    property bool listening: true
    property bool shown: false
    signal backToOrders

    height: visible ? 48 : 0
    visible: shown
    color: "#E8A33D"

    // The orders screen under this one opens at its newest orders, which are what the bar
    // leads to.
    function showNewestOnOrdersScreen() {
        for (let item = notice.parent; item; item = item.parent) {
            const stack = item as StackView;
            if (stack) {
                const orders = stack.find(screen => screen.objectName === "ordersView");
                if (orders)
                    orders.showNewestOrders();
                return;
            }
        }
    }

    Component.onCompleted: {
        const orders = AppModel.ordersListPresenter;
        if (orders && orders.containsNewOrder())
            shown = true;
    }

    Connections {
        target: AppModel.appController
        enabled: notice.listening
        function onNewOrderReady() {
            notice.shown = true;
        }
    }

    AccessibleButton {
        id: noticeBtn
        objectName: "noticeBtn"
        anchors.fill: parent
        text: qsTr("New order - back to orders")
        flat: true
        font.pixelSize: 18
        font.bold: true
        contentItem: Label {
            text: noticeBtn.text
            font: noticeBtn.font
            color: "#1F1F1F"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // A caption too long for a phone's width takes a second line, in a smaller size
            // where two do not fit.
            wrapMode: Text.WordWrap
            fontSizeMode: Text.Fit
            minimumPixelSize: 12
            elide: Text.ElideRight
        }
        onClicked: {
            notice.showNewestOnOrdersScreen();
            notice.backToOrders();
        }
        // A flat button has no frame of its own to show the focus: the ring goes inside.
        FocusRing {
            x: 3
            y: 3
            width: noticeBtn.width - 6
            height: noticeBtn.height - 6
            target: null
            radius: 4
            shown: noticeBtn.visualFocus
        }
    }
}
