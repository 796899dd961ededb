pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// The details of one order at a time, with a way through the queue by buttons and swipes.
// After any successful action it moves on to the order that has waited longest.
Popup {
    id: popup
    objectName: "orderDetailsPopup"

    // Only "RemovePopup": the orders screen then removes the pop-up.
    signal popupEvent(string type)

    readonly property OrdersListPresenter ordersPresenter: AppModel.ordersListPresenter
    readonly property TabletAppController controller: AppModel.appController
    readonly property bool isTablet: DeviceInfo.isTablet
    // The layout variant, given by the orders screen.
    property alias variant: variants.state
    property real innerMargin: 0
    // +1: the new view comes in from the left (an older order); -1: from the right.
    property int slideDirection: -1
    // Orders whose action answers move the pop-up on, every one selected while it is open.
    property var watched: []
    property bool loading: false
    // The orders screen's choice pop-ups. While one is open over this pop-up, it keeps the
    // order it shows: a selection moved elsewhere and the move-on after an answer wait until
    // the choice is closed.
    property OrderChoices choices: null
    readonly property bool held: choices ? choices.open : false
    property bool selectionMovedWhileHeld: false
    property bool moveOnWhileHeld: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    width: parent ? parent.width * (isTablet ? 0.8 : 0.95) : 800
    height: parent ? parent.height * (isTablet ? 0.8 : 0.95) : 600

    onClosed: popupEvent("RemovePopup")
    KeyboardReturn {
        popup: popup
    }

    background: Rectangle {
        radius: 12
        color: "#FFFFFF"
        border.color: "#546E7A"
        border.width: 2
    }

    StateGroup {
        id: variants
        states: [
            State {
                name: "portraitTablet"
                PropertyChanges {
                    target: popup
                    innerMargin: 5
                }
            },
            State {
                name: "landscapeTablet"
            },
            State {
                name: "portraitPhone"
            },
            State {
                name: "landscapePhone"
            }
        ]
    }

    Component.onCompleted: {
        setNavigation();
    }

    function loadPresenter(orderPresenter) {
        if (!orderPresenter || !ordersPresenter)
            return;
        loading = true;
        ordersPresenter.selectedOrder = orderPresenter;
        loading = false;
        watch(orderPresenter);
        showSelected(-1);
        setNavigation();
    }

    function setNavigation() {
        if (!ordersPresenter)
            return;
        navNextBtn.enabled = ordersPresenter.hasPreviousOrderAvailable();
        navBackBtn.enabled = ordersPresenter.hasNextOrderAvailable();
        positionLabel.text = ordersPresenter.getSelectedOrderPositionLabel();
    }

    function watch(orderPresenter) {
        if (!orderPresenter || watched.indexOf(orderPresenter) >= 0)
            return;
        const listener = watcherComponent.createObject(popup, {
                "target": orderPresenter
            });
        if (listener)
            watched = watched.concat([orderPresenter]);
    }

    // Shows the selected order in a fresh details view, sliding in from the given side.
    function showSelected(direction) {
        slideDirection = direction;
        detailsNavigator.replace(null, detailsComponent, {
                "choices": popup.choices
            }, detailsNavigator.depth > 0 ? StackView.ReplaceTransition : StackView.Immediate);
    }

    // Right when the new order is older than the previous one, left otherwise.
    function directionBetween(previous, next) {
        if (previous && next && previous !== next && previous.age < next.age)
            return 1;
        return -1;
    }

    function showNext() {
        if (!navNextBtn.enabled)
            return;
        ordersPresenter.selectPreviousOrder(true);
        watch(ordersPresenter.selectedOrder);
        showSelected(-1);
        setNavigation();
    }

    function showPrevious() {
        if (!navBackBtn.enabled)
            return;
        ordersPresenter.selectNextOrder(true);
        watch(ordersPresenter.selectedOrder);
        showSelected(1);
        setNavigation();
    }

    // A horizontal swipe: -1 towards the left shows the more recent order, +1 the older one.
    function swipe(direction) {
        if (direction < 0)
            showNext();
        else if (direction > 0)
            showPrevious();
    }

    function onSelectionMoved(selected) {
        if (loading || !selected)
            return;
        watch(selected);
        if (held) {
            selectionMovedWhileHeld = true;
            return;
        }
        showSelected(directionBetween(ordersPresenter.previouslySelectedOrder, selected));
        setNavigation();
    }

    function onActionAnswered(status) {
        if (status !== "SUCCESS")
            return;
        if (held) {
            moveOnWhileHeld = true;
            return;
        }
        moveOn();
    }

    // On to the order that has waited longest, if any still waits.
    function moveOn() {
        if (!ordersPresenter || !ordersPresenter.containsNewOrder())
            return;
        const oldest = ordersPresenter.getOldestNewOrder();
        if (!oldest)
            return;
        const previous = ordersPresenter.selectedOrder;
        if (previous === oldest)
            return;
        // Selecting raises orderChosen, which shows it.
        ordersPresenter.selectedOrder = oldest;
    }

    onHeldChanged: {
        if (held)
            return;
        const moveOnNow = moveOnWhileHeld;
        const showNow = selectionMovedWhileHeld;
        moveOnWhileHeld = false;
        selectionMovedWhileHeld = false;
        if (moveOnNow)
            moveOn();
        const shown = detailsNavigator.currentItem ? detailsNavigator.currentItem.presenter : null;
        if ((showNow || moveOnNow) && ordersPresenter.selectedOrder !== shown) {
            showSelected(directionBetween(shown, ordersPresenter.selectedOrder));
            setNavigation();
        }
    }

    Component {
        id: watcherComponent
        Connections {
            function onActionAnswered(status: string) {
                popup.onActionAnswered(status);
            }
        }
    }

    Connections {
        target: popup.ordersPresenter
        function onOrderChosen(orderPresenter: OrderPresenter) {
            popup.onSelectionMoved(orderPresenter);
        }
    }
    Connections {
        target: popup.controller
        function onNewOrderReady() {
            popup.setNavigation();
        }
    }

    Component {
        id: detailsComponent
        OrderDetailsMini {
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: popup.innerMargin + (popup.isTablet ? 12 : 6)
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            AccessibleButton {
                id: navBackBtn
                objectName: "navBackBtn"
                Layout.preferredHeight: 48
                // Never narrower than its caption in the language in use.
                Layout.preferredWidth: Math.max(popup.isTablet ? 140 : 90, implicitWidth)
                font.pixelSize: 18
                text: "\u2039 " + qsTr("Older")
                Accessible.name: qsTr("Show the older order")
                focusPolicy: Qt.TabFocus
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: popup.showPrevious()
            }
            Label {
                id: positionLabel
                objectName: "positionLabel"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: popup.isTablet ? 22 : 18
                font.bold: true
                color: "#37474F"
            }
            AccessibleButton {
                id: navNextBtn
                objectName: "navNextBtn"
                Layout.preferredHeight: 48
                // Never narrower than its caption in the language in use.
                Layout.preferredWidth: Math.max(popup.isTablet ? 140 : 90, implicitWidth)
                font.pixelSize: 18
                text: qsTr("Newer") + " \u203A"
                Accessible.name: qsTr("Show the newer order")
                focusPolicy: Qt.TabFocus
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: popup.showNext()
            }
            CloseButton {
                objectName: "closeBtn"
                onClicked: popup.close()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            StackView {
                id: detailsNavigator
                objectName: "detailsNavigator"
                anchors.fill: parent
                replaceEnter: Transition {
                    XAnimator {
                        from: -popup.slideDirection * detailsNavigator.width
                        to: 0
                        duration: 250
                        easing.type: Easing.OutCubic
                    }
                }
                replaceExit: Transition {
                    XAnimator {
                        from: 0
                        to: popup.slideDirection * detailsNavigator.width
                        duration: 250
                        easing.type: Easing.OutCubic
                    }
                }
            }

            DragHandler {
                id: swipeHandler
                target: null
                yAxis.enabled: false
                onActiveChanged: {
                    if (!active) {
                        const dx = centroid.position.x - centroid.pressPosition.x;
                        if (Math.abs(dx) > 60)
                            popup.swipe(dx < 0 ? -1 : 1);
                    }
                }
            }
        }
    }
}
