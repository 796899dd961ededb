pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor
import "OrderActions.js" as OrderActions

// The queue of orders as the orders screen shows it, the most recently received first.
// A tap on an entry (not on its buttons) opens its details when the settings ask for that.
Item {
    id: list
    objectName: "ordersList"

    property OrdersListPresenter presenter: null
    // The screen's choice pop-ups, handed to every entry.
    property OrderChoices choices: null
    // The lost-connection fade paints this list as well as the screen.
    property color bgColor: "#FFFFFF"
    property real bgOpacity: 1
    readonly property bool isTablet: DeviceInfo.isTablet
    readonly property alias itemList: itemList
    property real contentMaxWidth: 100000
    property real headerGap: 4

    implicitHeight: 260
    Layout.minimumHeight: 260

    // New orders go in above the others. At the top of the list that pushes the rows down
    // under the finger, and a tap that lands just after was meant for the order that stood
    // there before, so the entries' buttons ignore presses until the rows have been still for
    // a moment. The same pause follows whatever else moves the rows on screen without staff
    // scrolling: a notice or a title that takes room above the list, or gives it back.
    // Scrolled down, the anchor keeps the rows where they are and taps go on as before.
    readonly property int settleMs: 600
    readonly property bool rowsSettled: !settleTimer.running
    // Where each order on screen stood (by so_id) before the list changed, while a change is
    // being delivered.
    property var placesBefore: null
    // Where the list's top stood in the window when last looked at.
    property real listTop: NaN
    // New orders waiting in the rows above the view: the pill over the list counts them.
    property int newOrdersAbove: 0

    function visibleRowPlaces() {
        const places = {};
        const items = itemList.contentItem.children;
        for (let i = 0; i < items.length; ++i) {
            const item = items[i];
            if (!item.visible || !item.presenter)
                continue;
            const top = item.y - itemList.contentY;
            if (top + item.height > 0 && top < itemList.height)
                places[item.presenter.so_id] = top;
        }
        return places;
    }

    function rowsAboutToChange() {
        if (placesBefore === null)
            placesBefore = visibleRowPlaces();
    }

    function rowsChanged() {
        if (placesBefore === null)
            return;
        const before = placesBefore;
        placesBefore = null;
        if (OrderActions.rowsMovedOnScreen(before, visibleRowPlaces()))
            settleTimer.restart();
        countNewOrdersAbove();
    }

    function listMayHaveMoved() {
        const top = itemList.mapToItem(null, 0, 0).y;
        if (!isNaN(listTop) && Math.abs(top - listTop) > 0.5 && itemList.count > 0)
            settleTimer.restart();
        listTop = top;
    }
    onYChanged: listMayHaveMoved()

    function countNewOrdersAbove() {
        const top = anchor.leadingIndex();
        newOrdersAbove = presenter && top > 0 ? presenter.newOrdersAbove(top) : 0;
    }

    // Back to the newest orders: the pill, and the bar on the other screens.
    function showNewest() {
        itemList.positionViewAtBeginning();
        countNewOrdersAbove();
    }

    SchedulerTimer {
        id: settleTimer
        objectName: "settleTimer"
        interval: list.settleMs
        repeatCount: 1
    }

    ListAnchor {
        id: anchor
        view: itemList
        onChanging: list.rowsAboutToChange()
        onChanged: list.rowsChanged()
    }

    Connections {
        target: list.presenter
        function onNewOrdersChanged() {
            list.countNewOrdersAbove();
        }
    }

    state: "landscapeTablet"

    function loadData(ordersPresenter) {
        if (ordersPresenter)
            presenter = ordersPresenter;
    }

    // What a tap on an entry does under `popupOnNewOrderMode`.
    function entryClicked(orderPresenter) {
        const settings = StoredSettings.fetch();
        if (settings && OrderActions.opensDetailsOnTap(settings.popupOnNewOrderMode) && orderPresenter)
            AppModel.publishOrderDetails(orderPresenter, null);
    }

    // The list's keys: the arrows of the view and those of the current entry.
    ListKeys {
        id: listKeys
        view: itemList
        anchor: anchor
        onEntryChosen: orderPresenter => list.entryClicked(orderPresenter)
    }
    function takeKeyboard(key: int, modifiers: int): bool {
        return listKeys.takeKeyboard(key, modifiers);
    }

    Rectangle {
        anchors.fill: parent
        color: list.bgColor
        opacity: list.bgOpacity
    }

    ColumnLayout {
        id: column
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, list.contentMaxWidth)
        spacing: list.headerGap

        Rectangle {
            id: header
            objectName: "listHeader"
            Layout.fillWidth: true
            // A phone's caption takes a second line rather than crowd the counts.
            Layout.preferredHeight: Math.max(list.isTablet ? 40 : 34, headerRow.implicitHeight + 8)
            color: "#ECEFF1"
            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 16
                Label {
                    text: list.isTablet ? qsTr("Order") : qsTr("Orders, newest first")
                    Layout.preferredWidth: list.isTablet ? 120 : -1
                    Layout.minimumWidth: list.isTablet ? 120 : -1
                    Layout.maximumWidth: list.isTablet ? 120 : Infinity
                    Layout.fillWidth: !list.isTablet
                    wrapMode: Text.WordWrap
                    font.pixelSize: 16
                    font.bold: true
                    color: "#455A64"
                }
                Item {
                    id: customerColumn
                    visible: list.isTablet
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 0
                    Label {
                        id: customerCaption
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Customer and items")
                        font.pixelSize: 16
                        font.bold: true
                        color: "#455A64"
                    }
                    // Where the column has room for it.
                    Label {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: customerColumn.width >= customerCaption.implicitWidth + 12 + implicitWidth
                        text: qsTr("Newest first")
                        font.pixelSize: 14
                        color: "#455A64"
                    }
                }
                Label {
                    objectName: "waitingHeader"
                    visible: list.isTablet
                    text: qsTr("Waiting")
                    Layout.preferredWidth: 170
                    Layout.minimumWidth: 170
                    Layout.maximumWidth: 170
                    font.pixelSize: 16
                    font.bold: true
                    color: "#455A64"
                }
                RowLayout {
                    Layout.preferredWidth: list.isTablet ? 320 : -1
                    Layout.minimumWidth: list.isTablet ? 320 : -1
                    Layout.maximumWidth: list.isTablet ? 320 : Infinity
                    spacing: 12
                    Item {
                        visible: list.isTablet
                        Layout.fillWidth: true
                    }
                    OrderCounts {
                        presenter: list.presenter
                        font.pixelSize: list.isTablet ? 16 : 14
                    }
                }
            }
        }

        ListView {
            id: itemList
            objectName: "itemList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: list.presenter ? list.presenter.ordersList : null
            boundsBehavior: Flickable.StopAtBounds
            // The ring follows the keys (ListKeys), never the view's own idea of its
            // current item: that pans after an entry that orders pushed down.
            highlightFollowsCurrentItem: false
            onContentYChanged: list.countNewOrdersAbove()
            onYChanged: list.listMayHaveMoved()
            ScrollBar.vertical: ScrollBar {
            }
            // Keyboard: Up and Down move the current entry (a ring, not the selection),
            // Enter opens its details as a tap does, A accepts and R rejects it.
            // Tab stops at the current entry (the list itself, a focus scope, would be
            // skipped by Shift+Tab from the entry's buttons).
            keyNavigationEnabled: true
            // A list that filled after it was made has no current entry yet: Tab needs one
            // to stop at.
            onCountChanged: if (currentIndex < 0 && count > 0)
                currentIndex = 0
            // Tab into the list rings an order in sight, as the first key does.
            onActiveFocusChanged: if (activeFocus && !listKeys.inSight(currentItem))
                listKeys.ringFirstRowInSight()
            Keys.onPressed: event => {
                if (listKeys.keyPressed(event.key, event.modifiers))
                    event.accepted = true;
            }
            delegate: OrderPreviewItemRenderer {
                required property var model
                width: ListView.view.width
                presenter: model.presenter
                choices: list.choices
                acceptsPresses: list.rowsSettled
                keyboardCurrent: ListView.isCurrentItem
                onItemClicked: orderPresenter => list.entryClicked(orderPresenter)
            }
            Label {
                objectName: "emptyLabel"
                anchors.centerIn: parent
                visible: itemList.count === 0
                text: qsTr("No orders yet. New orders show up here.")
                font.pixelSize: list.isTablet ? 22 : 17
                color: "#78909C"
            }
        }
    }

    // Over the list, never in its way: it takes no room, so no row moves when it shows.
    NewOrdersPill {
        id: pill
        x: column.x + (column.width - width) / 2
        y: column.y + itemList.y + 8
        count: list.newOrdersAbove
        onClicked: list.showNewest()
    }

    states: [
        State {
            name: "landscapeTablet"
        },
        State {
            name: "portraitTablet"
            PropertyChanges {
                target: list
                contentMaxWidth: 900
                headerGap: 0
            }
        },
        State {
            name: "landscapePhone"
        },
        State {
            name: "portraitPhone"
        }
    ]
}
