import QtQuick
import QtQuick.Controls
import vendorclienttablet
import "OrderActions.js" as OrderActions

// The queue as a strip of small tiles, the most recently received on the left, for a
// desktop window made too low for the full list. A tap on a tile opens its details when the
// settings ask for that, as in the full list.
Item {
    id: strip
    objectName: "ordersListMini"

    property var presenter: null
    readonly property bool isTablet: DeviceInfo.isTablet()
    readonly property alias itemList: itemList

    implicitHeight: isTablet ? 150 : 110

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

    ListView {
        id: itemList
        objectName: "miniItemList"
        anchors.fill: parent
        orientation: ListView.Horizontal
        clip: true
        boundsBehavior: Flickable.StopAtBounds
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
}
