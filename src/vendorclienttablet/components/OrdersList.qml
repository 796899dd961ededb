import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vendorclienttablet
import "OrderActions.js" as OrderActions

// The queue of orders as the orders screen shows it, the most recently received first.
// A tap on an entry (not on its buttons) opens its details when the settings ask for that.
Item {
    id: list
    objectName: "ordersList"

    property var presenter: null
    // The screen's choice pop-ups, handed to every entry.
    property var choices: null
    // The lost-connection fade paints this list as well as the screen.
    property color bgColor: "#FFFFFF"
    property real bgOpacity: 1
    readonly property bool isTablet: DeviceInfo.isTablet()
    readonly property alias itemList: itemList
    property real contentMaxWidth: 100000
    property real headerGap: 4

    implicitHeight: 260
    Layout.minimumHeight: 260

    // New orders go in above the others. At the top of the list that pushes the rows down
    // under the finger, and a tap that lands just after was meant for the order that stood
    // there before, so the entries' buttons ignore presses until the rows have been still for
    // a moment. Scrolled down, the view keeps the rows on screen where they are and taps go
    // on as before: the pause comes only when rows that were on screen actually moved.
    readonly property int settleMs: 600
    readonly property bool rowsSettled: !settleTimer.running
    // Where each order on screen stood (by so_id) before the list changed, while a change is
    // being delivered.
    property var placesBefore: null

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
        itemList.forceLayout();
        if (OrderActions.rowsMovedOnScreen(before, visibleRowPlaces()))
            settleTimer.restart();
    }

    SchedulerTimer {
        id: settleTimer
        objectName: "settleTimer"
        interval: list.settleMs
        repeatCount: 1
    }

    Connections {
        target: itemList.model
        ignoreUnknownSignals: true
        function onModelAboutToBeReset() {
            list.rowsAboutToChange();
        }
        function onRowsAboutToBeInserted() {
            list.rowsAboutToChange();
        }
        function onRowsAboutToBeRemoved() {
            list.rowsAboutToChange();
        }
        function onRowsAboutToBeMoved() {
            list.rowsAboutToChange();
        }
        function onChangesDelivered() {
            list.rowsChanged();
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

    // The list's keys: the arrows of the view and those of the current entry (keyPressed).
    readonly property var keys: [Qt.Key_Up, Qt.Key_Down, Qt.Key_Return, Qt.Key_Enter, Qt.Key_A, Qt.Key_R]
    function isListKey(key, modifiers) {
        return !(modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) && keys.indexOf(key) >= 0;
    }

    // A list key that reached the screen while the list did not have the keyboard: it only
    // brings the keyboard to the current entry (its ring shows), so it acts on nothing that
    // staff could not see chosen. True when the key was used.
    function takeKeyboard(key, modifiers) {
        if (!isListKey(key, modifiers) || itemList.count === 0)
            return false;
        itemList.forceActiveFocus(Qt.TabFocusReason);
        return true;
    }

    // The keys of the current entry; the same in every language. True when the key was used.
    function keyPressed(key, modifiers) {
        if (!isListKey(key, modifiers))
            return false;
        const entry = itemList.currentItem;
        if (!entry || !entry.presenter)
            return false;
        switch (key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
            entryClicked(entry.presenter);
            return true;
        case Qt.Key_A:
            return entry.acceptKey();
        case Qt.Key_R:
            return entry.rejectKey();
        }
        return false;
    }

    Rectangle {
        anchors.fill: parent
        color: list.bgColor
        opacity: list.bgOpacity
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, list.contentMaxWidth)
        spacing: list.headerGap

        Rectangle {
            id: header
            objectName: "listHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: list.isTablet ? 40 : 34
            color: "#ECEFF1"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 16
                Label {
                    text: list.isTablet ? qsTr("Order") : qsTr("Orders, newest first")
                    Layout.preferredWidth: list.isTablet ? 120 : -1
                    Layout.minimumWidth: list.isTablet ? 120 : -1
                    Layout.maximumWidth: list.isTablet ? 120 : Infinity
                    font.pixelSize: 16
                    font.bold: true
                    color: "#455A64"
                }
                Label {
                    visible: list.isTablet
                    text: qsTr("Customer and items")
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    font.pixelSize: 16
                    font.bold: true
                    color: "#455A64"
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
                Label {
                    visible: list.isTablet
                    text: qsTr("Newest first")
                    Layout.preferredWidth: 320
                    Layout.minimumWidth: 320
                    Layout.maximumWidth: 320
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: 14
                    color: "#455A64"
                }
                Item {
                    visible: !list.isTablet
                    Layout.fillWidth: true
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
            ScrollBar.vertical: ScrollBar {
            }
            // Keyboard: Up and Down move the current entry (a ring, not the selection),
            // Enter opens its details as a tap does, A accepts and R rejects it.
            // Tab stops at the current entry (the list itself, a focus scope, would be
            // skipped by Shift+Tab from the entry's buttons).
            keyNavigationEnabled: true
            // A list that filled after it was made has no current entry yet: the keyboard
            // starts on the newest order.
            onCountChanged: if (currentIndex < 0 && count > 0)
                currentIndex = 0
            Keys.onPressed: event => {
                if (list.keyPressed(event.key, event.modifiers))
                    event.accepted = true;
            }
            // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
            // component, though QML resolves them there.
            // qmllint disable unqualified
            delegate: OrderPreviewItemRenderer {
                required property var model
                width: ListView.view.width
                presenter: model.presenter
                choices: list.choices
                acceptsPresses: list.rowsSettled
                keyboardCurrent: ListView.isCurrentItem
                onItemClicked: orderPresenter => list.entryClicked(orderPresenter)
            }
            // qmllint enable unqualified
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
