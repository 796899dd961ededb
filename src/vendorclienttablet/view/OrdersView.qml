pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// The main screen: the queue of orders, the outlet's wait time, the connection state and the
// ways to the other screens. When the details open, when signing out asks first and where
// the desktop window goes is the screen presenter's; this lays out and opens what it says.
Page {
    id: ordersView
    objectName: "ordersView"

    readonly property TabletAppController controller: AppModel.appController
    readonly property OrdersListPresenter ordersPresenter: AppModel.ordersListPresenter
    readonly property alias detailsPopup: detailsHost.popup
    readonly property alias orderChoices: orderChoices
    property SignOutConfirmPopup confirmPopup: null
    property bool listening: false
    property bool connected: true
    property bool waitTimeShown: true
    // When the desktop window comes forward and goes back.
    readonly property OrderWindowPolicy windowPolicy: screen.windowPolicy
    readonly property bool isTablet: DeviceInfo.isTablet

    readonly property string titleText: isTablet ? qsTr("Unable to connect to Corvella.  Please check your internet connection.") : qsTr("Not Connected")
    readonly property string refusedStatusText: qsTr("Corvella refused this account. Orders can't come in: sign out and sign in again.")
    readonly property string lostStatusText: qsTr("Connection lost. Retrying by itself; new orders and actions wait until it's back.")

    // The lost-connection fade: colour and opacity of the screen and the list.
    readonly property color fadeColor: fade ? fade.colour : "#FFFFFF"
    readonly property real fadeOpacity: fade ? fade.level : 1
    readonly property int fadeTicks: fade ? fade.ticks : 0
    readonly property int fadeTickMs: fade ? fade.tickMs : 0

    readonly property bool phoneVariant: state === "landscapePhone" || state === "portraitPhone"

    state: "landscapeTablet"

    // Without an id: one would make Qt build the background at once instead of deferring it.
    background: ScreenFade {
    }
    readonly property ScreenFade fade: background as ScreenFade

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
        waitTimeShown = StoredSettings.fetch().popupOnAcceptOrderMode !== 0;
        waitTimeBar.slider.value = waitTimeBar.minutes;
        // The first wait-time answer may have come in before this screen existed.
        const lastWaitTime = controller.lastWaitTime();
        if (lastWaitTime !== undefined && lastWaitTime !== null)
            waitTimeBar.take(lastWaitTime);
        if (StackView.status === StackView.Active || StackView.status === StackView.Activating || !StackView.view)
            listening = true;
    }

    readonly property string variant: wantsCompactStrip() ? "nothingState" : DeviceInfo.currentState
    onVariantChanged: applyVariant()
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
    function wantsCompactStrip(): bool {
        return WindowControl.hasDesktopWindow() && height > 0 && height < compactStripBelowHeight;
    }
    function applyVariant(): void {
        if (variant !== state) {
            state = variant;
            waitTimeBar.slider.value = waitTimeBar.minutes;
        }
        if (variant !== "nothingState")
            ordersList.state = variant;
    }

    // Back to the newest orders, as the bar on the other screens offers.
    function showNewestOrders(): void {
        ordersList.showNewest();
        ordersListMini.showNewest();
    }

    function showConnectionLost(statusText: string): void {
        connected = false;
        banner.visible = true;
        statusLabel.text = statusText;
        statusLabel.visible = true;
        announcement.say(statusText);
        fade.fadeIn("#ffaea8");
    }

    function showConnected(): void {
        connected = true;
        statusLabel.visible = false;
        banner.visible = false;
        fade.fadeIn("#ffffff");
    }

    function announceNewestOrder(): void {
        const newest = ordersPresenter ? ordersPresenter.getNewestNewOrder() : null;
        if (newest) {
            announcement.say(qsTr("New order: %1").arg(newest.accessibleSummary));
        }
    }

    function openDetailsPopup(orderPresenter: OrderPresenter): bool {
        return detailsHost.open(orderPresenter);
    }

    function openMenu(): Popup {
        return topBar.openMenu();
    }

    function openSupport(): Popup {
        return topBar.openSupport();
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
        detailsHost.close();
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
        detailsOpen: detailsHost.popup !== null
        onDetailsWanted: presenter => detailsHost.open(presenter)
    }

    DetailsPopupHost {
        id: detailsHost
        screen: ordersView
        variant: ordersView.state === "nothingState" ? "landscapeTablet" : ordersView.state
        choices: orderChoices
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
            ordersView.announceNewestOrder();
        }
        function onWaitTimeReceived(minutes: int) {
            waitTimeBar.take(minutes);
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
            screen: ordersView
            doneCount: ordersView.controller.doneToday.count
            onScreenWanted: file => ordersView.pushScreen(file)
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
            onSettingsWanted: ordersView.pushScreen("SettingsView.qml")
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
            onChangedByUser: minutes => ordersView.controller.sendGlobalWaitTime(minutes)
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
