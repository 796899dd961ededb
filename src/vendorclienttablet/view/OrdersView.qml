import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vendorclienttablet
import "../components/OrderActions.js" as OrderActions

// The main screen: the queue of orders, the outlet's wait time, the connection state and the
// ways to the other screens. It brings a desktop window forward while new orders wait, opens
// the order details by the settings, and lets the window go once they are answered.
Page {
    id: ordersView
    objectName: "ordersView"

    readonly property var controller: AppModel.appController
    readonly property var ordersPresenter: AppModel.ordersListPresenter
    property var vendorSettings: StoredSettings.fetch()
    property var detailsPopup: null
    property var lastOrderPres: null
    // A new order came in while a choice pop-up was open: the details pop-up that it would
    // have opened waits until the choice is closed.
    property bool newOrderWaitsForChoice: false
    readonly property alias orderChoices: orderChoices
    property var confirmPopup: null
    property bool listening: false
    property bool connected: true
    property bool waitTimeShown: true
    // When the desktop window comes forward and goes back.
    readonly property alias windowPolicy: windowPolicy
    readonly property bool isTablet: DeviceInfo.isTablet

    readonly property string titleText: isTablet ? qsTr("Unable to connect to Corvella.  Please check your internet connection.") : qsTr("Not Connected")
    readonly property string refusedStatusText: qsTr("Corvella refused this account. Orders can't come in: sign out and sign in again.")
    readonly property string lostStatusText: qsTr("Connection lost. Retrying by itself; new orders and actions wait until it's back.")

    // The lost-connection fade: colour and opacity of the screen and the list.
    property color fadeColor: "#FFFFFF"
    property real fadeOpacity: 1
    readonly property int fadeTicks: 10
    readonly property int fadeTickMs: 50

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
        titleBar.visible = !controller.loggedIn;
        statusLabel.visible = titleBar.visible;
        statusLabel.text = qsTr("Connecting to Corvella…");
        applyVariant();
        busyIndicator.visible = true;
        vendorSettings = StoredSettings.fetch();
        ordersList.loadData(ordersPresenter);
        ordersListMini.loadData(ordersPresenter);
        busyIndicator.visible = false;
        waitTimeShown = vendorSettings.popupOnAcceptOrderMode !== 0;
        activeSlider().value = vendorSettings.globalWaitTimeMins;
        // The first wait-time answer may have come in before this screen existed.
        const lastWaitTime = controller.lastWaitTimeAnswer();
        if (lastWaitTime !== undefined && lastWaitTime !== null)
            waitTimeReceivedHandler(lastWaitTime);
        if (StackView.status === StackView.Active || StackView.status === StackView.Activating || !StackView.view)
            setupEventListening();
    }

    readonly property string variant: wantsCompactStrip() ? "nothingState" : DeviceInfo.currentState
    onVariantChanged: applyVariant()
    StackView.onActivating: setupEventListening()
    StackView.onActivated: {
        setupEventListening();
        forceActiveFocus();
    }
    StackView.onDeactivating: removeEventListening()
    StackView.onRemoved: removeEventListening()

    // A desktop window made lower than the full list needs shows the queue as a strip of
    // tiles instead; phones and tablets always get their own variant.
    readonly property real compactStripBelowHeight: 320
    function wantsCompactStrip() {
        return WindowControl.hasDesktopWindow() && height > 0 && height < compactStripBelowHeight;
    }

    function applyVariant() {
        if (variant !== state) {
            state = variant;
            activeSlider().value = vendorSettings ? vendorSettings.globalWaitTimeMins : 0;
        }
        if (variant !== "nothingState")
            ordersList.state = variant;
    }

    // Back to the newest orders, as the bar on the other screens offers.
    function showNewestOrders() {
        ordersList.showNewest();
        ordersListMini.showNewest();
    }

    // The details pop-up knows the four device variants; the strip's window is a desktop one.
    function popupVariant() {
        return state === "nothingState" ? "landscapeTablet" : state;
    }

    function setupEventListening() {
        listening = true;
    }
    function removeEventListening() {
        listening = false;
    }

    function isPhoneVariant() {
        return state === "landscapePhone" || state === "portraitPhone";
    }
    function activeSlider() {
        return isPhoneVariant() ? estimatedWaitTimeSlider2 : estimatedWaitTimeSlider;
    }

    // Text of the wait-time label for the stored minutes.
    function waitTimeText(minutes) {
        return StoredSettings.waitTimeLabel(minutes);
    }

    // Puts the outlet's wait time into the shared record and saves it.
    function storeWaitTime(minutes) {
        vendorSettings = StoredSettings.fetch();
        vendorSettings.globalWaitTimeMins = minutes;
        StoredSettings.save();
    }

    function userChangedWaitTime(value) {
        const minutes = Math.round(value);
        storeWaitTime(minutes);
        controller.sendGlobalWaitTime(minutes);
    }

    function waitTimeReceivedHandler(payload) {
        const minutes = StoredSettings.waitTimeFrom(payload);
        const slider = activeSlider();
        if (slider.value !== minutes)
            slider.value = minutes;
        storeWaitTime(minutes);
    }

    function setNavigationEnabled(all) {
        reportsBtn.enabled = all;
        settingsBtn.enabled = all;
        dashboardBtn.enabled = all;
        logoutBtn.enabled = true;
    }

    function showConnectionLost(statusText) {
        connected = false;
        setNavigationEnabled(false);
        titleBar.visible = true;
        statusLabel.text = statusText;
        statusLabel.visible = true;
        announcement.say(statusText);
        fadeIn("#ffaea8");
    }

    function showConnected() {
        connected = true;
        setNavigationEnabled(true);
        statusLabel.visible = false;
        titleBar.visible = false;
        fadeIn("#ffffff");
    }

    function fadeIn(colour) {
        fadeColor = colour;
        fadeOpacity = 0;
        fadeTimer.restart();
    }

    function newOrdersWaiting() {
        vendorSettings = StoredSettings.fetch();
        windowPolicy.newOrdersWaiting();
        const newest = ordersPresenter ? ordersPresenter.getNewestNewOrder() : null;
        if (newest) {
            // Qt 6.4's qmllint cannot type this call into a JavaScript library, though QML runs it.
            announcement.say(qsTr("New order: %1").arg(newest.accessibleSummary));
        }
        offerNewestOrder();
    }

    // Under `popupOnNewOrderMode` 2, the newest new order opens the details once; nothing opens
    // over an open pop-up, and a choice pop-up makes it wait until the choice is closed.
    function offerNewestOrder() {
        if (vendorSettings.popupOnNewOrderMode !== 2 || !ordersPresenter)
            return;
        if (orderChoices.open) {
            newOrderWaitsForChoice = true;
            return;
        }
        const newest = ordersPresenter.getNewestNewOrder();
        if (newest && !detailsPopup && newest !== lastOrderPres) {
            if (openDetailsPopup(newest))
                lastOrderPres = newest;
        }
    }

    function choiceClosed() {
        if (!newOrderWaitsForChoice)
            return;
        newOrderWaitsForChoice = false;
        vendorSettings = StoredSettings.fetch();
        offerNewestOrder();
    }

    function orderDetailsAsked(orderPresenter) {
        vendorSettings = StoredSettings.fetch();
        if (OrderActions.opensDetailsOnTap(vendorSettings.popupOnNewOrderMode))
            openDetailsPopup(orderPresenter);
    }

    function orderAcceptedOrRejected() {
        windowPolicy.orderAnswered(!ordersPresenter || ordersPresenter.containsNewOrder());
    }

    // No new order waits any more (answered or expired, as the service reports).
    function allOrdersServiced() {
        windowPolicy.allOrdersServiced();
    }

    OrderWindowPolicy {
        id: windowPolicy
    }

    // Opens the details of an order; never a second pop-up over an open one.
    function openDetailsPopup(orderPresenter) {
        if (!orderPresenter || detailsPopup)
            return false;
        const popup = detailsComponent.createObject(ordersView, {
                "variant": popupVariant(),
                "choices": orderChoices
            });
        if (!popup)
            return false;
        detailsPopup = popup;
        popup.popupEvent.connect(function (type) {
                if (type === "RemovePopup" && detailsPopup === popup) {
                    detailsPopup = null;
                    popup.close();
                    popup.destroy();
                }
            });
        popup.loadPresenter(orderPresenter);
        popup.open();
        return true;
    }

    function openPopupFrom(url, properties) {
        const component = Qt.createComponent(url);
        if (component.status !== Component.Ready)
            return null;
        const popup = component.createObject(Overlay.overlay, properties);
        if (!popup)
            return null;
        popup.closed.connect(function () {
                popup.destroy();
            });
        popup.open();
        return popup;
    }

    function openMenu() {
        const menu = openPopupFrom(Qt.resolvedUrl("../components/MenuPopup.qml"), {
                "navigator": StackView.view,
                "parentView": ordersView
            });
        if (menu && menu.logoutRequested)
            menu.logoutRequested.connect(function () {
                    ordersView.logout();
                });
        return menu;
    }

    function openSupport() {
        return openPopupFrom(Qt.resolvedUrl("../components/SupportPopup.qml"), {
                "state": DeviceInfo.currentDevice
            });
    }

    function pushScreen(file) {
        const nav = StackView.view;
        if (nav)
            nav.push(Qt.resolvedUrl(file));
    }

    // Whether signing out now would lose something: new orders or cash top-ups waiting (their
    // alert stops and they go unanswered) or order actions that have not yet reached the service.
    function signOutNeedsConfirmation() {
        return controller.pendingActionCount > 0 || (ordersPresenter !== null && (ordersPresenter.containsNewOrder() || ordersPresenter.waitingTopupCount() > 0));
    }

    // Signs out; when that would lose something, staff confirm first. `thenQuit` ends the
    // application afterwards (window closed).
    function logout(thenQuit) {
        if (signOutNeedsConfirmation()) {
            if (!confirmPopup)
                confirmPopup = confirmComponent.createObject(ordersView, {
                        "pendingCount": controller.pendingActionCount,
                        "waitingCount": ordersPresenter ? ordersPresenter.newOrderCount : 0,
                        "topupCount": ordersPresenter ? ordersPresenter.waitingTopupCount() : 0,
                        "thenQuit": !!thenQuit
                    });
            if (confirmPopup)
                confirmPopup.open();
            return false;
        }
        signOut(thenQuit);
        return true;
    }

    function signOut(thenQuit) {
        busyIndicator.visible = true;
        controller.stopService();
        busyIndicator.visible = false;
        removeEventListening();
        const settings = StoredSettings.fetch();
        settings.doAutoSignIn = false;
        StoredSettings.save();
        orderChoices.end();
        if (detailsPopup) {
            detailsPopup.destroy();
            detailsPopup = null;
        }
        if (thenQuit) {
            Qt.quit();
            return;
        }
        const nav = StackView.view;
        if (nav)
            nav.replace(ordersView, Qt.resolvedUrl("LoginView.qml"), {}, StackView.PopTransition);
    }

    Component {
        id: detailsComponent
        OrderDetailsPopup {
        }
    }

    Announcement {
        id: announcement
    }

    OrderChoices {
        id: orderChoices
        onOpenChanged: if (!open)
            ordersView.choiceClosed()
    }

    // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
    // component, though QML resolves them there.
    // qmllint disable unqualified
    Component {
        id: confirmComponent
        Popup {
            id: confirm
            objectName: "logoutConfirmPopup"
            property int pendingCount: 0
            property int waitingCount: 0
            property int topupCount: 0
            property bool thenQuit: false
            parent: Overlay.overlay
            anchors.centerIn: parent
            modal: true
            // The keyboard goes into it, so that Escape reaches it.
            focus: true
            closePolicy: Popup.CloseOnEscape
            width: Math.min(parent.width * 0.9, 560)
            padding: 20
            onClosed: {
                ordersView.confirmPopup = null;
                destroy();
            }
            KeyboardReturn {
                popup: confirm
            }
            background: Rectangle {
                radius: 12
                color: "#FFFFFF"
                border.color: "#B3261E"
                border.width: 2
            }
            ColumnLayout {
                anchors.fill: parent
                spacing: 16
                Label {
                    objectName: "logoutWaitingText"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    font.pixelSize: 20
                    text: confirm.waitingCount === 0 ? qsTr("No new order is waiting.") : qsTr("%n new order(s) are waiting. If you sign out now, their alert stops and they expire unanswered.", "", confirm.waitingCount)
                }
                Label {
                    objectName: "logoutTopupText"
                    Layout.fillWidth: true
                    visible: confirm.topupCount > 0
                    wrapMode: Text.WordWrap
                    font.pixelSize: 20
                    text: qsTr("%n cash top-up(s) wait for staff to confirm the cash. If you sign out now, they stay unconfirmed.", "", confirm.topupCount)
                }
                Label {
                    objectName: "logoutConfirmText"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    font.pixelSize: 20
                    text: confirm.pendingCount === 0 ? qsTr("No order action is waiting to reach Corvella.") : qsTr("%n order action(s) have not reached Corvella yet. If you sign out now, they will be lost.", "", confirm.pendingCount)
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    AccessibleButton {
                        objectName: "stayBtn"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 56
                        font.pixelSize: 18
                        text: qsTr("Stay signed in")
                        onClicked: confirm.close()
                    }
                    AccessibleButton {
                        objectName: "confirmLogoutBtn"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 56
                        font.pixelSize: 18
                        text: qsTr("Sign out anyway")
                        onClicked: {
                            const quit = confirm.thenQuit;
                            confirm.close();
                            ordersView.signOut(quit);
                        }
                    }
                }
            }
        }
    }

    // qmllint enable unqualified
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
        function onEventDispatched(type, payload) {
            switch (type) {
            case "connectionLostEvent":
                ordersView.showConnectionLost(ordersView.lostStatusText);
                break;
            case "loginUnsuccessfulEvent":
                ordersView.showConnectionLost(ordersView.refusedStatusText);
                break;
            case "connectionSuccessfulEvent":
                ordersView.showConnected();
                break;
            case "newOrderReadyEvent":
                ordersView.newOrdersWaiting();
                break;
            case "allOrdersServiced":
                ordersView.allOrdersServiced();
                break;
            case "waitTimeReceivedEvent":
                ordersView.waitTimeReceivedHandler(payload.data);
                break;
            }
        }
    }
    Connections {
        target: ordersView.ordersPresenter
        enabled: ordersView.listening
        function onEventDispatched(type, payload) {
            if (type === "orderAcceptRequestEvent" || type === "orderRejectRequestEvent" || type === "orderExpiredRequestEvent")
                ordersView.orderAcceptedOrRejected();
        }
    }
    Connections {
        target: AppModel
        enabled: ordersView.listening
        function onEventDispatched(type, payload) {
            if (type === "orderDetailsReady")
                ordersView.orderDetailsAsked(payload.orderPresenter);
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Top bar: logo and the ways to the other screens.
        Rectangle {
            id: topBar
            objectName: "topBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 70
            color: "#263238"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 8
                spacing: 6
                Text {
                    text: "Corvella <font color='#8BD3A0'>Vendor</font>"
                    textFormat: Text.StyledText
                    color: "#FFFFFF"
                    font.pixelSize: ordersView.isPhoneVariant() ? 22 : 28
                    font.bold: true
                }
                Item {
                    Layout.fillWidth: true
                }
                Row {
                    id: tabletButtons
                    objectName: "tabletButtons"
                    spacing: 6
                    Layout.alignment: Qt.AlignVCenter
                    TopBarButton {
                        id: dashboardBtn
                        objectName: "dashboardBtn"
                        text: qsTr("Dashboard")
                        onClicked: ordersView.pushScreen("DashboardView.qml")
                    }
                    TopBarButton {
                        id: reportsBtn
                        objectName: "reportsBtn"
                        text: qsTr("Reports")
                        onClicked: ordersView.pushScreen("ReportsView.qml")
                    }
                    TopBarButton {
                        id: settingsBtn
                        objectName: "settingsBtn"
                        text: qsTr("Settings")
                        onClicked: ordersView.pushScreen("SettingsView.qml")
                    }
                    TopBarButton {
                        id: supportBtn
                        objectName: "supportBtn"
                        text: qsTr("Support")
                        onClicked: ordersView.openSupport()
                    }
                    TopBarButton {
                        id: logoutBtn
                        objectName: "logoutBtn"
                        text: qsTr("Sign out")
                        onClicked: ordersView.logout()
                    }
                }
                TopBarButton {
                    id: menuBtn
                    objectName: "menuBtn"
                    visible: false
                    text: "\u2630  " + qsTr("Menu")
                    Accessible.name: qsTr("Menu")
                    onClicked: ordersView.openMenu()
                }
            }
        }

        // Shown while not signed in and after the connection is lost: hard to miss.
        Rectangle {
            id: titleBar
            objectName: "titleBar"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? Math.max(titleIcon.implicitHeight, titleText.implicitHeight) + 20 : 0
            color: "#C62828"
            // The sign sits beside the title so the title itself keeps its exact words.
            Row {
                anchors.centerIn: parent
                spacing: 10
                Label {
                    id: titleIcon
                    text: "\u26A0"
                    color: "#FFFFFF"
                    font.pixelSize: titleText.font.pixelSize
                    font.bold: true
                }
                Label {
                    id: titleText
                    objectName: "titleText"
                    width: Math.min(implicitWidth, titleBar.width - 24 - titleIcon.implicitWidth - 10)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: ordersView.titleText
                    color: "#FFFFFF"
                    font.pixelSize: ordersView.isPhoneVariant() ? 18 : 22
                    font.bold: true
                }
            }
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
            font.pixelSize: ordersView.isPhoneVariant() ? 16 : 18
            font.bold: true
            color: "#8E1B1B"
        }

        BusyIndicator {
            id: busyIndicator
            objectName: "busyIndicator"
            Layout.alignment: Qt.AlignHCenter
            visible: false
            running: visible
        }

        // Wait time, tablets: label and slider side by side.
        RowLayout {
            id: slider1
            objectName: "slider1"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            spacing: 16
            visible: ordersView.waitTimeShown && !ordersView.isPhoneVariant()
            // As wide as the widest time the slider can set, so the slider stays put while
            // it is dragged and no language's text runs into it.
            TextMetrics {
                id: widestWaitTime
                font: globalWaitTimeLabel.font
                text: ordersView.waitTimeText(estimatedWaitTimeSlider.to)
            }
            Label {
                id: globalWaitTimeLabel
                objectName: "globalWaitTimeLabel"
                Layout.preferredWidth: Math.max(260, Math.ceil(widestWaitTime.advanceWidth))
                text: ordersView.waitTimeText(ordersView.vendorSettings ? ordersView.vendorSettings.globalWaitTimeMins : 0)
                font.pixelSize: 24
                font.bold: true
                color: "#263238"
            }
            WaitTimeSlider {
                id: estimatedWaitTimeSlider
                objectName: "estimatedWaitTimeSlider"
                Layout.fillWidth: true
                onReleasedByUser: v => ordersView.userChangedWaitTime(v)
            }
            Item {
                id: sliderSpacer
                objectName: "sliderSpacer"
                Layout.preferredWidth: 8
            }
        }

        // Wait time, phones: label above the slider.
        ColumnLayout {
            id: slider2
            objectName: "slider2"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 6
            spacing: 0
            visible: false
            Label {
                id: globalWaitTimeLabel2
                objectName: "globalWaitTimeLabel2"
                text: globalWaitTimeLabel.text
                font.pixelSize: 20
                font.bold: true
                color: "#263238"
            }
            WaitTimeSlider {
                id: estimatedWaitTimeSlider2
                objectName: "estimatedWaitTimeSlider2"
                Layout.fillWidth: true
                onReleasedByUser: v => ordersView.userChangedWaitTime(v)
            }
        }

        OrdersList {
            id: ordersList
            choices: orderChoices
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            bgColor: ordersView.fadeColor
            bgOpacity: ordersView.fadeOpacity
        }

        OrdersListMini {
            id: ordersListMini
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: false
        }
    }

    states: [
        State {
            name: "landscapeTablet"
        },
        State {
            name: "portraitTablet"
        },
        State {
            name: "landscapePhone"
            PropertyChanges {
                target: topBar
                Layout.preferredHeight: 50
            }
            PropertyChanges {
                target: tabletButtons
                visible: false
            }
            PropertyChanges {
                target: menuBtn
                visible: true
            }
            PropertyChanges {
                target: slider2
                visible: ordersView.waitTimeShown
            }
        },
        State {
            name: "portraitPhone"
            PropertyChanges {
                target: topBar
                Layout.preferredHeight: 50
            }
            PropertyChanges {
                target: tabletButtons
                visible: false
            }
            PropertyChanges {
                target: menuBtn
                visible: true
            }
            PropertyChanges {
                target: slider2
                visible: ordersView.waitTimeShown
            }
        },
        State {
            name: "nothingState"
            PropertyChanges {
                target: topBar
                Layout.preferredHeight: 50
            }
            PropertyChanges {
                target: tabletButtons
                visible: false
            }
            PropertyChanges {
                target: slider1
                visible: false
            }
            PropertyChanges {
                target: ordersList
                visible: false
            }
            PropertyChanges {
                target: ordersListMini
                visible: true
            }
        }
    ]
}
