import QtQuick
import QtQuick.Controls
import vendorclienttablet
import "../components/OrderActions.js" as OrderActions
import "../components/OrderTexts.js" as OrderTexts

// An order as a tile: number, item count, customer and age on the order's background
// gradient, which fades in when the order's age alerts fire. While the order is new the tile
// follows its events, and when the details view shows this order the tile hands it to the
// application model, so the rest of the screen learns which order is open.
// The compact form (OrderMiniPreviewRenderer) hides the buttons, status, note and products.
Item {
    id: tile
    objectName: "orderTile_" + (presenter ? presenter.so_id : "")

    // The displayed order; the list hands it over, and again whenever it refreshes.
    property var presenter: null
    readonly property var orderPresenter: presenter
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

    // Follows the order's events only while it is new.
    property bool subscribed: false
    property string subscribedId: ""
    property bool processing: false
    // While the connection is down a final "FAILED" (an action given up) must not bring the
    // buttons back before the connection is.
    property bool connectionDown: false
    // One description per distinct product id, in the order they first came.
    property var productLabels: []
    readonly property bool isNew: presenter ? presenter.newOrder : false
    readonly property color textColor: isNew ? newOrderTextColor : oldOrderTextColor

    // The background: the presenter's stops, or during a fade the same colours at the fade's
    // opacity. Each stop is {position, color}.
    property bool fading: false
    property real fadeOpacity: 0
    readonly property var gradientStops: stopsFor(presenter ? presenter.bgColors : [], presenter ? presenter.bgRatios : [], presenter ? presenter.alphas : [], fading ? fadeOpacity : -1)

    signal itemClicked(var presenter)

    // One accessible item for the whole tile, pressed as a tap on it; the buttons are their own.
    Accessible.role: Accessible.Button
    // Qt 6.4's qmllint cannot type this call into a JavaScript library, though QML runs it.
    Accessible.name: OrderTexts.orderSummary(presenter) // qmllint disable type
    Accessible.onPressAction: tile.itemClicked(tile.presenter)

    implicitWidth: isTabletMode ? 130 : 96
    implicitHeight: content.implicitHeight + 2 * marginV

    onPresenterChanged: takeOrder()
    Component.onCompleted: takeOrder()

    function itemCountText(count) {
        return qsTr("%n item(s)", "", count);
    }

    // Stops of a vertical gradient; ratios run from 0 (top) to 255 (bottom). With `opacity`
    // at 0 or above every stop takes it in place of its own alpha.
    function stopsFor(colors, ratios, alphas, opacity) {
        const stops = [];
        const n = colors ? colors.length : 0;
        for (let i = 0; i < n; ++i) {
            const c = Qt.color(colors[i]);
            const ratio = ratios && i < ratios.length ? ratios[i] : (n > 1 ? 255 * i / (n - 1) : 0);
            const alpha = opacity >= 0 ? opacity : (alphas && i < alphas.length ? alphas[i] : 1);
            stops.push({
                    "position": Math.max(0, Math.min(1, ratio / 255)),
                    "color": Qt.rgba(c.r, c.g, c.b, alpha)
                });
        }
        return stops;
    }

    function stopAt(index) {
        const n = gradientStops.length;
        if (n === 0)
            return {
                "position": 0,
                "color": "#FFFFFF"
            };
        return gradientStops[Math.min(index, n - 1)];
    }

    function takeOrder() {
        if (!presenter)
            return;
        if (subscribedId !== presenter.so_id) {
            subscribed = false;
            fadeTimer.stop();
            fading = false;
            productLabels = [];
            subscribedId = presenter.so_id;
            subscribed = presenter.isNewOrder();
        }
        if (!compact) {
            const labels = productLabels.slice();
            const known = labels.map(l => l.productId);
            const products = presenter.products;
            for (let i = 0; i < products.length; ++i) {
                if (known.indexOf(products[i].productId) < 0) {
                    known.push(products[i].productId);
                    labels.push({
                            "productId": products[i].productId,
                            "text": products[i].productDescription || ""
                        });
                }
            }
            productLabels = labels;
        }
        processing = false;
    }

    function endSubscriptions() {
        subscribed = false;
    }

    function fadeIn() {
        fadeOpacity = 0;
        fading = true;
        fadeTimer.restart();
    }

    function acceptPressed() {
        if (!presenter)
            return;
        processing = true;
        acceptButton.enabled = false;
        rejectButton.enabled = false;
        presenter.sendOrderAccept(0);
    }
    function rejectPressed() {
        if (!presenter)
            return;
        processing = true;
        acceptButton.enabled = false;
        rejectButton.enabled = false;
        presenter.sendOrderReject("");
    }
    function cashPressed() {
        if (!presenter)
            return;
        processing = true;
        cashButton.enabled = false;
        presenter.sendTopupAccept();
    }
    function setButtonsEnabled(on) {
        acceptButton.enabled = on;
        rejectButton.enabled = on;
        cashButton.enabled = on;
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

    Connections {
        target: tile.presenter
        enabled: tile.subscribed
        ignoreUnknownSignals: true
        function onEventDispatched(type, payload) {
            switch (type) {
            case "orderAttentionEvent":
            case "orderUrgentEvent":
                tile.fadeIn();
                break;
            case "orderExpiredEvent":
                tile.fadeIn();
                tile.endSubscriptions();
                break;
            case "orderActionResponseEvent":
                {
                    const next = OrderActions.afterAnswer(payload.status, tile.connectionDown);
                    tile.processing = false;
                    if (next.buttonsBack)
                        tile.setButtonsEnabled(true);
                    if (next.stopFollowing)
                        tile.endSubscriptions();
                    break;
                }
            case "connectionLostEvent":
                tile.connectionDown = true;
                tile.processing = false;
                tile.setButtonsEnabled(false);
                break;
            case "connectionSuccessfulEvent":
                tile.connectionDown = false;
                tile.setButtonsEnabled(true);
                break;
            case "isSelectedOrderEvent":
                AppModel.publishOrderDetails(tile.presenter, tile);
                break;
            }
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
            text: tile.presenter ? tile.itemCountText(tile.presenter.productCount) : ""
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
        Label {
            id: statusLabel
            objectName: "statusLabel"
            visible: !tile.compact
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.presenter ? OrderTexts.statusText(tile.presenter.status) : ""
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
            model: tile.compact ? [] : tile.productLabels
            // Qt 6.4's qmllint cannot see this file's ids from inside a delegate or an inline
            // component, though QML resolves them there.
            // qmllint disable unqualified
            Label {
                required property var modelData
                objectName: "productLabel"
                width: content.width
                wrapMode: Text.WordWrap
                text: modelData.text
                font.pixelSize: 13
                color: tile.textColor
            }
            // qmllint enable unqualified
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
            ActionButton {
                id: acceptButton
                objectName: "acceptButton"
                visible: tile.isNew && !(tile.presenter && tile.presenter.topupOrder)
                text: qsTr("accept")
                Accessible.name: qsTr("Accept order %1").arg(tile.presenter ? tile.presenter.orderId_display : "")
                styleName: tile.isTabletMode ? "greenButton" : "greenButtonPhone"
                visualWidth: tile.isTabletMode ? 135 : 75
                visualHeight: tile.isTabletMode ? 65 : 40
                onClicked: tile.acceptPressed()
            }
            ActionButton {
                id: rejectButton
                objectName: "rejectButton"
                visible: acceptButton.visible
                text: qsTr("reject")
                Accessible.name: qsTr("Reject order %1").arg(tile.presenter ? tile.presenter.orderId_display : "")
                styleName: tile.isTabletMode ? "redButton" : "redButtonPhone"
                visualWidth: 85
                visualHeight: tile.isTabletMode ? 65 : 40
                onClicked: tile.rejectPressed()
            }
            ActionButton {
                id: cashButton
                objectName: "cashButton"
                visible: tile.isNew && !!(tile.presenter && tile.presenter.topupOrder)
                text: qsTr("cash received")
                Accessible.name: qsTr("Cash received for order %1").arg(tile.presenter ? tile.presenter.orderId_display : "")
                styleName: tile.isTabletMode ? "greenButton" : "greenButtonPhone"
                // The longest caption on the narrowest drawn button goes on two lines.
                font.pixelSize: tile.isTabletMode ? 16 : 12
                visualWidth: tile.isTabletMode ? 135 : 75
                visualHeight: tile.isTabletMode ? 65 : 40
                onClicked: tile.cashPressed()
            }
        }
    }
}
