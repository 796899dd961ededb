import QtQuick
import QtQuick.Controls
import com.corvella.vendor
import "OrderActions.js" as OrderActions

// The queue as a strip of small tiles, the most recently received on the left, for a
// desktop window made too low for the full list. A tap on a tile opens its details when the
// settings ask for that, as in the full list.
Item {
    id: strip
    objectName: "ordersListMini"

    property OrdersListPresenter presenter: null
    readonly property bool isTablet: DeviceInfo.isTablet
    readonly property alias itemList: itemList

    implicitHeight: (isTablet ? 150 : 110) + countsRow.height
    // New orders waiting before the first tile in view.
    property int newOrdersBefore: 0

    function countNewOrdersBefore() {
        const first = anchor.leadingIndex();
        newOrdersBefore = presenter && first > 0 ? presenter.newOrdersAbove(first) : 0;
    }

    function showNewest() {
        itemList.positionViewAtBeginning();
        countNewOrdersBefore();
    }

    function loadData(ordersPresenter) {
        if (ordersPresenter)
            presenter = ordersPresenter;
    }

    function tileClicked(orderPresenter) {
        const settings = StoredSettings.fetch();
        if (settings && OrderActions.opensDetailsOnTap(settings.popupOnNewOrderMode) && orderPresenter)
            AppModel.publishOrderDetails(orderPresenter, null);
    }

    Rectangle {
        anchors.fill: parent
        color: "#F5F5F5"
    }

    Rectangle {
        id: countsRow
        width: parent.width
        height: 28
        color: "#ECEFF1"
        OrderCounts {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            presenter: strip.presenter
            font.pixelSize: 14
        }
    }

    // Tiles that came in before the first one in view go in out of sight, as in the list.
    ListAnchor {
        id: anchor
        view: itemList
        onChanged: strip.countNewOrdersBefore()
    }
    Connections {
        target: strip.presenter
        function onNewOrdersChanged() {
            strip.countNewOrdersBefore();
        }
    }

    ListView {
        id: itemList
        objectName: "miniItemList"
        anchors.top: countsRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        highlightFollowsCurrentItem: false
        onContentXChanged: strip.countNewOrdersBefore()
        model: strip.presenter ? strip.presenter.ordersList : null
        ScrollBar.horizontal: ScrollBar {
        }
        // Keyboard: Left and Right move the current tile, Enter opens it as a tap does.
        keyNavigationEnabled: true
        onCountChanged: if (currentIndex < 0 && count > 0)
            currentIndex = 0
        Keys.onReturnPressed: if (currentItem)
            strip.tileClicked((currentItem as OrderMiniPreviewRenderer).presenter)
        Keys.onEnterPressed: if (currentItem)
            strip.tileClicked((currentItem as OrderMiniPreviewRenderer).presenter)
        delegate: OrderMiniPreviewRenderer {
            required property var model
            height: ListView.view.height
            presenter: model.presenter
            activeFocusOnTab: ListView.isCurrentItem
            onItemClicked: orderPresenter => strip.tileClicked(orderPresenter)
        }
        Label {
            anchors.centerIn: parent
            visible: itemList.count === 0
            text: qsTr("No orders yet.")
            font.pixelSize: 18
            color: "#78909C"
        }
    }

    NewOrdersPill {
        x: 8
        y: itemList.y + (itemList.height - height) / 2
        horizontal: true
        count: strip.newOrdersBefore
        onClicked: strip.showNewest()
    }
}
