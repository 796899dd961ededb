pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// An order as a tile: number, item count, customer and age on the order's background
// gradient, which fades in when the order's age alerts fire. While the order is new the tile
// follows its events, and when the details view shows this order the tile hands it to the
// application model, so the rest of the screen learns which order is open.
// The compact form (OrderMiniPreviewRenderer) hides the buttons, status, note and products.
Item {
    id: tile
    objectName: "orderTile_" + (presenter ? presenter.so_id : "")

    // The displayed order; the list hands it over, and again whenever it refreshes.
    property OrderPresenter presenter: null
    readonly property OrderPresenter orderPresenter: presenter
    readonly property bool isTabletMode: DeviceInfo.isTablet
    // The compact form: four labels in a centred column, nothing to press.
    property bool compact: false

    readonly property color newOrderTextColor: StateColorModel.newOrderText
    readonly property color oldOrderTextColor: StateColorModel.oldOrderText
    readonly property int bgFadeTime: 1500
    readonly property int fadeTickMs: 50

    readonly property real marginV: isTabletMode ? 15 : 10
    readonly property real marginH: isTabletMode ? 10 : 7
    readonly property real rowGap: isTabletMode ? 7 : 5
    readonly property real columnGap: isTabletMode ? 8 : 4

    // Nothing the tile sends could arrive while the connection is down, nor before the order's
    // action has its answer.
    readonly property bool processing: presenter ? presenter.busy && !presenter.offline : false
    readonly property bool pressable: presenter ? !presenter.busy && !presenter.offline : false
    readonly property var offered: presenter ? presenter.actions : []
    property string shownId: ""
    readonly property bool isNew: presenter ? presenter.newOrder : false
    readonly property color textColor: isNew ? newOrderTextColor : oldOrderTextColor
    // The tile never asks: an accept goes with 0 minutes, a reject without a reason.
    readonly property OrderActionPolicy policy: OrderActionPolicy {
        sendsAtOnce: true
    }

    // The background: the presenter's stops, or during a fade the same colours at the fade's
    // opacity. Each stop is {position, color}.
    property bool fading: false
    property real fadeOpacity: 0
    readonly property var gradientStops: presenter ? (fading ? presenter.gradientStopsAt(fadeOpacity) : presenter.gradientStops) : []

    signal itemClicked(var presenter)

    // One accessible item for the whole tile, pressed as a tap on it; the buttons are their own.
    Accessible.role: Accessible.Button
    Accessible.name: presenter ? presenter.accessibleSummary : ""
    Accessible.onPressAction: tile.itemClicked(tile.presenter)

    implicitWidth: isTabletMode ? 130 : 96
    implicitHeight: content.implicitHeight + 2 * marginV

    onPresenterChanged: takeOrder()
    Component.onCompleted: takeOrder()

    function stopAt(index: int): var {
        const n = gradientStops.length;
        if (n === 0)
            return {
                "position": 0,
                "color": "#FFFFFF"
            };
        return gradientStops[Math.min(index, n - 1)];
    }

    function takeOrder() {
        if (!presenter || shownId === presenter.so_id)
            return;
        shownId = presenter.so_id;
        fadeTimer.stop();
        fading = false;
    }

    function fadeIn() {
        fadeOpacity = 0;
        fading = true;
        fadeTimer.restart();
    }

    SchedulerTimer {
        id: fadeTimer
        objectName: "tileFadeTimer"
        interval: tile.fadeTickMs
        repeatCount: tile.bgFadeTime / tile.fadeTickMs
        onTriggered: tile.fadeOpacity = currentCount * 0.03
        // Back to the presenter's own stops.
        onCompleted: tile.fading = false
    }

    // Only a new order raises alerts, expires, or is handed to the rest of the screen.
    Connections {
        target: tile.presenter
        function onAlertRaised() {
            tile.fadeIn();
        }
        function onExpired() {
            tile.fadeIn();
        }
        function onShownInDetails() {
            if (tile.isNew)
                AppModel.publishOrderDetails(tile.presenter, tile);
        }
    }

    // Plain white under the gradient, so a fade starts from white rather than from whatever
    // lies behind the strip.
    Rectangle {
        anchors.fill: parent
        color: "#FFFFFF"
    }
    Rectangle {
        id: background
        objectName: "tileBackground"
        anchors.fill: parent
        // The presenter's lists hold two stops; room for four, the unused ones repeating
        // the last stop so that they change nothing.
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop {
                position: tile.stopAt(0).position
                color: tile.stopAt(0).color
            }
            GradientStop {
                position: tile.stopAt(1).position
                color: tile.stopAt(1).color
            }
            GradientStop {
                position: tile.stopAt(2).position
                color: tile.stopAt(2).color
            }
            GradientStop {
                position: tile.stopAt(3).position
                color: tile.stopAt(3).color
            }
        }
    }
    // The separating lines of the strip, right and bottom.
    Rectangle {
        anchors {
            top: parent.top
            bottom: parent.bottom
            right: parent.right
        }
        width: 2
        color: "#E6E6E6"
    }
    Rectangle {
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        height: 2
        color: "#E6E6E6"
    }

    // The strip's keyboard choice.
    FocusRing {
        objectName: "tileFocusRing"
        x: 3
        y: 3
        width: tile.width - 6
        height: tile.height - 6
        target: null
        radius: 4
        shown: tile.activeFocus
    }

    // Under the buttons, so a press on a button never reaches it.
    MouseArea {
        objectName: "tileTapArea"
        anchors.fill: parent
        onClicked: tile.itemClicked(tile.presenter)
    }

    Column {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        x: tile.marginH
        width: tile.width - 2 * tile.marginH
        spacing: tile.rowGap

        Label {
            id: orderIdLabel
            objectName: "orderIdLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.presenter ? tile.presenter.orderId_display : ""
            font.pixelSize: tile.isTabletMode ? 34 : 24
            font.bold: true
            color: tile.textColor
        }
        Label {
            id: productCountLabel
            objectName: "productCountLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.presenter ? qsTr("%n item(s)", "", tile.presenter.productCount) : ""
            font.pixelSize: tile.isTabletMode ? 15 : 12
            font.bold: true
            color: tile.textColor
        }
        Label {
            id: nameLabel
            objectName: "nameLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: tile.presenter ? tile.presenter.customer_name : ""
            font.pixelSize: tile.isTabletMode ? 16 : 13
            color: tile.textColor
        }
        Label {
            id: ageLabel
            objectName: "ageLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.presenter ? tile.presenter.age_human : ""
            font.pixelSize: tile.isTabletMode ? 18 : 14
            font.bold: true
            font.family: "DejaVu Sans Mono"
            color: tile.textColor
        }
        PromiseLine {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            presenter: tile.presenter
            font.pixelSize: tile.isTabletMode ? 13 : 11
        }
        Label {
            id: statusLabel
            objectName: "statusLabel"
            visible: !tile.compact
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.presenter ? tile.presenter.statusText : ""
            font.pixelSize: 14
            font.bold: true
            color: tile.textColor
        }
        OrderNote {
            id: notesLabel
            objectName: "notesLabel"
            visible: !tile.compact && text !== ""
            width: parent.width
            text: tile.presenter ? tile.presenter.note : ""
            allergy: tile.presenter ? tile.presenter.noteIsAllergy : false
            pixelSize: 13
        }
        Repeater {
            model: tile.compact || !tile.presenter ? [] : tile.presenter.distinctProducts
            Label {
                required property string modelData
                objectName: "productLabel"
                width: content.width
                wrapMode: Text.WordWrap
                text: modelData
                font.pixelSize: 13
                color: tile.textColor
            }
        }
        BusyIndicator {
            id: spinner
            objectName: "spinner"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: tile.processing
            running: visible
            width: 40
            height: 40
        }
        Flow {
            id: buttons
            objectName: "tileButtons"
            visible: !tile.compact
            width: parent.width
            spacing: tile.columnGap
            Repeater {
                model: [{
                        "action": "accept",
                        "name": "acceptButton",
                        "caption": qsTr("accept"),
                        "spoken": qsTr("Accept order %1"),
                        "style": "greenButton",
                        "tablet": 135,
                        "phone": 75
                    }, {
                        "action": "reject",
                        "name": "rejectButton",
                        "caption": qsTr("reject"),
                        "spoken": qsTr("Reject order %1"),
                        "style": "redButton",
                        "tablet": 85,
                        "phone": 85
                    }, {
                        "action": "topup",
                        "name": "cashButton",
                        "caption": qsTr("cash received"),
                        "spoken": qsTr("Cash received for order %1"),
                        "style": "greenButton",
                        "tablet": 135,
                        "phone": 75
                    }]
                ActionButton {
                    required property var modelData
                    objectName: modelData.name
                    visible: tile.offered.indexOf(modelData.action) >= 0
                    text: modelData.caption
                    Accessible.name: modelData.spoken.arg(tile.presenter ? tile.presenter.orderId_display : "")
                    styleName: modelData.style + (tile.isTabletMode ? "" : "Phone")
                    // The longest caption on the narrowest drawn button goes on two lines.
                    font.pixelSize: modelData.action === "topup" ? (tile.isTabletMode ? 16 : 12) : (visualHeight < 50 ? 15 : 20)
                    visualWidth: tile.isTabletMode ? modelData.tablet : modelData.phone
                    visualHeight: tile.isTabletMode ? 65 : 40
                    enabled: tile.pressable
                    onClicked: tile.policy.press(tile.presenter, modelData.action)
                }
            }
        }
    }
}
