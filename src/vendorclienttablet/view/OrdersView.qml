pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vendorclienttablet
import "../components/OrderTexts.js" as OrderTexts

// The main screen: the queue of orders, the outlet's wait time, the connection state and the
// ways to the other screens. When the details open, when signing out asks first and where
// the desktop window goes is the screen presenter's; this lays out and opens what it says.
Page {
    id: ordersView
    objectName: "ordersView"

    readonly property TabletAppController controller: AppModel.appController
    readonly property OrdersListPresenter ordersPresenter: AppModel.ordersListPresenter
    property VendorSettings vendorSettings: StoredSettings.fetch()
    property OrderDetailsPopup detailsPopup: null
    readonly property alias orderChoices: orderChoices
    property SignOutConfirmPopup confirmPopup: null
    property bool listening: false
    property bool connected: true
    property bool waitTimeShown: true
    // When the desktop window comes forward and goes back.
    readonly property OrderWindowPolicy windowPolicy: screen.windowPolicy
    readonly property bool isTablet: DeviceInfo.isTablet()

    readonly property string titleText: isTablet ? qsTr("Unable to connect to Corvella.  Please check your internet connection.") : qsTr("Not Connected")
    readonly property string refusedStatusText: qsTr("Corvella refused this account. Orders can't come in: sign out and sign in again.")
    readonly property string lostStatusText: qsTr("Connection lost. Retrying by itself; new orders and actions wait until it's back.")

    // The lost-connection fade: colour and opacity of the screen and the list.
    property color fadeColor: "#FFFFFF"
    property real fadeOpacity: 1
    readonly property int fadeTicks: 10
    readonly property int fadeTickMs: 50

    readonly property bool phoneVariant: state === "landscapePhone" || state === "portraitPhone"

    state: "landscapeTablet"

    background: Item {
        Rectangle {
            anchors.fill: parent
            color: "#FFFFFF"
        }
        Rectangle {
            objectName: "screenBackground"
            anchors.fill: parent
            color: ordersView.fadeColor
            opacity: ordersView.fadeOpacity
        }
    }

    // The screen takes the keyboard when it is shown (StackView.onActivated), so that the
    // list's keys work without a Tab first. A finger leaves no ring.
    Keys.onPressed: event => {
        if (ordersList.visible && ordersList.takeKeyboard(event.key, event.modifiers))
            event.accepted = true;
    }

    Component.onCompleted: {
        banner.visible = !controller.loggedIn;
        statusLabel.visible = banner.visible;
        statusLabel.text = qsTr("Connecting to Corvella…");
        applyVariant();
        ordersList.loadData(ordersPresenter);
        ordersListMini.loadData(ordersPresenter);
        waitTimeShown = vendorSettings.popupOnAcceptOrderMode !== 0;
        waitTimeBar.slider.value = vendorSettings.globalWaitTimeMins;
        // The first wait-time answer may have come in before this screen existed.
        const lastWaitTime = controller.lastWaitTime();
        if (lastWaitTime !== undefined && lastWaitTime !== null)
            takeWaitTime(lastWaitTime);
        if (StackView.status === StackView.Active || StackView.status === StackView.Activating || !StackView.view)
            listening = true;
    }

    onWidthChanged: applyVariant()
    onHeightChanged: applyVariant()
    StackView.onActivating: listening = true
    StackView.onActivated: {
        listening = true;
        forceActiveFocus();
    }
    StackView.onDeactivating: listening = false
    StackView.onRemoved: listening = false

    // A desktop window made lower than the full list needs shows the queue as a strip of
    // tiles instead; phones and tablets always get their own variant.
    readonly property real compactStripBelowHeight: 320
    function applyVariant(): void {
        const strip = WindowControl.hasDesktopWindow() && height > 0 && height < compactStripBelowHeight;
        const variant = strip ? "nothingState" : DeviceInfo.currentState();
        if (variant !== state) {
            state = variant;
            waitTimeBar.slider.value = vendorSettings ? vendorSettings.globalWaitTimeMins : 0;
        }
        if (variant !== "nothingState")
            ordersList.state = variant;
    }

    // Back to the newest orders, as the bar on the other screens offers.
    function showNewestOrders(): void {
        ordersList.showNewest();
        ordersListMini.showNewest();
    }

    // Puts the outlet's wait time into the shared record and saves it.
    function storeWaitTime(minutes: int): void {
        vendorSettings = StoredSettings.fetch();
        vendorSettings.globalWaitTimeMins = minutes;
        StoredSettings.save();
    }

    function takeWaitTime(minutes: int): void {
        if (waitTimeBar.slider.value !== minutes)
            waitTimeBar.slider.value = minutes;
        storeWaitTime(minutes);
    }

    function showConnectionLost(statusText: string): void {
        connected = false;
        banner.visible = true;
        statusLabel.text = statusText;
        statusLabel.visible = true;
        announcement.say(statusText);
        fadeIn("#ffaea8");
    }

    function showConnected(): void {
        connected = true;
        statusLabel.visible = false;
        banner.visible = false;
        fadeIn("#ffffff");
    }

    function fadeIn(colour: color): void {
        fadeColor = colour;
        fadeOpacity = 0;
        fadeTimer.restart();
    }

    function announceNewestOrder(): void {
        const newest = ordersPresenter ? ordersPresenter.getNewestNewOrder() : null;
        if (newest) {
            // Qt 6.4's qmllint cannot type this call into a JavaScript library, though QML runs it.
            announcement.say(qsTr("New order: %1").arg(OrderTexts.orderSummary(newest))); // qmllint disable type
        }
    }

    // Opens the details of an order; never a second pop-up over an open one.
    function openDetailsPopup(orderPresenter: OrderPresenter): bool {
        if (!orderPresenter || detailsPopup)
            return false;
        const popup = detailsComponent.createObject(ordersView, {
                "variant": state === "nothingState" ? "landscapeTablet" : state,
                "choices": orderChoices
            }) as OrderDetailsPopup;
        if (!popup)
            return false;
        detailsPopup = popup;
        screen.detailsOpen = true;
        popup.popupEvent.connect(type => {
                if (type === "RemovePopup" && detailsPopup === popup)
                    closeDetailsPopup();
            });
        popup.loadPresenter(orderPresenter);
        popup.open();
        return true;
    }

    function closeDetailsPopup(): void {
        const popup = detailsPopup;
        detailsPopup = null;
        screen.detailsOpen = false;
        if (popup) {
            popup.close();
            popup.destroy();
        }
    }

    function openPopupFrom(url: url, properties: var): Popup {
        const component = Qt.createComponent(url);
        if (component.status !== Component.Ready)
            return null;
        const popup = component.createObject(Overlay.overlay, properties) as Popup;
        if (!popup)
            return null;
        popup.closed.connect(() => popup.destroy());
        popup.open();
        return popup;
    }

    function openMenu(): Popup {
        const menu = openPopupFrom(Qt.resolvedUrl("../components/MenuPopup.qml"), {
                "navigator": StackView.view,
                "parentView": ordersView
            }) as MenuPopup;
        if (menu)
            menu.logoutRequested.connect(() => ordersView.logout(false));
        return menu;
    }

    function openSupport(): Popup {
        return openPopupFrom(Qt.resolvedUrl("../components/SupportPopup.qml"), {
                "state": DeviceInfo.currentDevice()
            });
    }

    function pushScreen(file: string): void {
        const nav = StackView.view;
        if (nav)
            nav.push(Qt.resolvedUrl(file));
    }

    function signOutNeedsConfirmation(): bool {
        return screen.signOutNeedsConfirmation();
    }

    // Signs out; when that would lose something, staff confirm first. `thenQuit` ends the
    // application afterwards (window closed).
    function logout(thenQuit: bool): bool {
        if (screen.signOutNeedsConfirmation()) {
            if (!confirmPopup)
                confirmPopup = confirmComponent.createObject(ordersView, {
                        "pendingCount": controller.pendingActionCount,
                        "waitingCount": ordersPresenter ? ordersPresenter.newOrderCount : 0,
                        "topupCount": ordersPresenter ? ordersPresenter.waitingTopupCount() : 0,
                        "thenQuit": !!thenQuit
                    }) as SignOutConfirmPopup;
            if (confirmPopup)
                confirmPopup.open();
            return false;
        }
        signOut(thenQuit);
        return true;
    }

    function signOut(thenQuit: bool): void {
        controller.stopService();
        listening = false;
        const settings = StoredSettings.fetch();
        settings.doAutoSignIn = false;
        StoredSettings.save();
        orderChoices.end();
        closeDetailsPopup();
        if (thenQuit) {
            Qt.quit();
            return;
        }
        const nav = StackView.view;
        if (nav)
            nav.replace(ordersView, Qt.resolvedUrl("LoginView.qml"), {}, StackView.PopTransition);
    }

    OrdersScreenPresenter {
        id: screen
        controller: ordersView.controller
        orders: ordersView.ordersPresenter
        listening: ordersView.listening
        choiceOpen: orderChoices.open
        onDetailsWanted: presenter => ordersView.openDetailsPopup(presenter)
    }

    Component {
        id: detailsComponent
        OrderDetailsPopup {
        }
    }

    Component {
        id: confirmComponent
        SignOutConfirmPopup {
            onClosed: {
                ordersView.confirmPopup = null;
                destroy();
            }
            onSignOutConfirmed: thenQuit => ordersView.signOut(thenQuit)
        }
    }

    Announcement {
        id: announcement
    }

    OrderChoices {
        id: orderChoices
    }

    SchedulerTimer {
        id: fadeTimer
        objectName: "fadeTimer"
        interval: ordersView.fadeTickMs
        repeatCount: ordersView.fadeTicks
        onTriggered: ordersView.fadeOpacity = Math.min(1, currentCount / ordersView.fadeTicks)
        onCompleted: ordersView.fadeOpacity = 1
    }

    Connections {
        target: ordersView.controller
        enabled: ordersView.listening
        function onConnectionStateChanged() {
            switch (ordersView.controller.connectionState) {
            case TabletAppController.ConnectionLost:
                ordersView.showConnectionLost(ordersView.lostStatusText);
                break;
            case TabletAppController.Refused:
                ordersView.showConnectionLost(ordersView.refusedStatusText);
                break;
            case TabletAppController.Connected:
                ordersView.showConnected();
                break;
            }
        }
        function onNewOrderReady() {
            ordersView.vendorSettings = StoredSettings.fetch();
            ordersView.announceNewestOrder();
        }
        function onWaitTimeReceived(minutes: int) {
            ordersView.takeWaitTime(minutes);
        }
    }
    Connections {
        target: AppModel
        enabled: ordersView.listening
        function onOrderDetailsRequested(presenter: OrderPresenter) {
            screen.orderTapped(presenter);
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        OrdersTopBar {
            id: topBar
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            compact: ordersView.phoneVariant || ordersView.state === "nothingState"
            menuOnly: ordersView.phoneVariant
            navigationEnabled: ordersView.connected
            onScreenWanted: file => ordersView.pushScreen(file)
            onSupportWanted: ordersView.openSupport()
            onMenuWanted: ordersView.openMenu()
            onSignOutWanted: ordersView.logout(false)
        }

        ConnectionBanner {
            id: banner
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            text: ordersView.titleText
            compact: ordersView.phoneVariant
        }

        // What staff must know, in every layout: the alert, a closed outlet, and what else
        // is posted to the status area.
        StatusArea {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
        }

        Label {
            id: statusLabel
            objectName: "statusLabel"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 6
            wrapMode: Text.WordWrap
            font.pixelSize: ordersView.phoneVariant ? 16 : 18
            font.bold: true
            color: "#8E1B1B"
        }

        WaitTimeBar {
            id: waitTimeBar
            Layout.fillWidth: true
            visible: ordersView.waitTimeShown && ordersView.state !== "nothingState"
            phoneLayout: ordersView.phoneVariant
            minutes: ordersView.vendorSettings ? ordersView.vendorSettings.globalWaitTimeMins : 0
            onChangedByUser: minutes => {
                ordersView.storeWaitTime(minutes);
                ordersView.controller.sendGlobalWaitTime(minutes);
            }
        }

        OrdersList {
            id: ordersList
            choices: orderChoices
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            visible: ordersView.state !== "nothingState"
            bgColor: ordersView.fadeColor
            bgOpacity: ordersView.fadeOpacity
        }

        OrdersListMini {
            id: ordersListMini
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: ordersView.state === "nothingState"
        }
    }

    // The layouts: each is laid out by the bindings above.
    states: [
        State {
            name: "landscapeTablet"
        },
        State {
            name: "portraitTablet"
        },
        State {
            name: "landscapePhone"
        },
        State {
            name: "portraitPhone"
        },
        State {
            name: "nothingState"
        }
    ]
}
