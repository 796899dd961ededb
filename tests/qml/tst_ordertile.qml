import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The order tile and its compact form against real presenters: background gradient by
// display state, the fade when an age alert fires, the item count, the texts' colours, the
// buttons that act without asking, and the hand-over to the application model when the
// details view shows the tile's order.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    Component { id: miniComponent; OrderMiniPreviewRenderer { width: 130; height: 150 } }
    Component { id: tileComponent; OrderRenderer { width: 320 } }

    property var sent: []
    property var published: []
    Connections {
        target: AppModel.ordersListPresenter
        function onEventDispatched(type, payload) {
            if (type.indexOf("RequestEvent") > 0)
                root.sent.push({ type: type, value: payload.value, message: payload.message })
        }
    }
    Connections {
        target: AppModel
        function onEventDispatched(type, payload) {
            if (type === "orderDetailsReady")
                root.published.push(payload)
        }
    }

    TestCase {
        name: "OrderTile"
        when: windowShown

        function init() {
            TestDriver.reset()
            root.sent = []
            root.published = []
        }

        function presenterFor(orderJson) {
            TestDriver.feedOrders(TestDriver.ordersPayload([orderJson]))
            const presenter = AppModel.ordersListPresenter.getPresenterForOrderId(orderJson.so_id)
            verify(presenter)
            return presenter
        }
        function tileFor(orderJson, component) {
            const tile = createTemporaryObject(component || miniComponent, root,
                                               { presenter: presenterFor(orderJson) })
            verify(tile)
            waitForRendering(tile)
            return tile
        }
        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }
        // What the background paints: [[position, "#aarrggbb"], ...].
        function paintedStops(tile) {
            return tile.gradientStops.map(stop => [stop.position, String(stop.color)])
        }

        function test_backgroundFollowsDisplayState_data() {
            return [
                { tag: "new", status: "PENDING", age: 5, stops: [[0, "#ffffff"], [1, "#ffffff"]], text: "new" },
                { tag: "amber", status: "PENDING", age: 40, stops: [[0, "#f3b325"], [1, "#f3c33f"]], text: "new" },
                { tag: "red", status: "PENDING", age: 95, stops: [[0, "#f75f56"], [1, "#f77f76"]], text: "new" },
                { tag: "top-up", status: "TOPUP-PENDING", age: 5, stops: [[0, "#dddddd"], [1, "#dddddd"]], text: "new" },
                { tag: "accepted", status: "ACCEPTED", age: 5, stops: [[0, "#ffffff"], [1, "#ffffff"]], text: "old" }
            ]
        }
        function test_backgroundFollowsDisplayState(data) {
            const tile = tileFor(Fx.order("1100", data.status, data.age))
            compare(paintedStops(tile), data.stops)
            for (const name of ["orderIdLabel", "productCountLabel", "nameLabel", "ageLabel"])
                compare(part(tile, name).color, data.text === "new" ? StateColorModel.newOrderText
                                                                   : StateColorModel.oldOrderText, name)
            // Drawn, not only configured: the middle of the tile has the blend of the stops.
            const image = grabImage(tile)
            const mid = image.pixel(2, tile.height / 2)
            const top = Qt.color(data.stops[0][1])
            const bottom = Qt.color(data.stops[1][1])
            fuzzyCompare(mid.r, (top.r + bottom.r) / 2, 0.05)
            fuzzyCompare(mid.g, (top.g + bottom.g) / 2, 0.05)
        }

        function test_backgroundChangesWhenTheOrderAges() {
            const tile = tileFor(Fx.order("1200", "PENDING", 25))
            compare(paintedStops(tile)[0][1], "#ffffff")
            TestDriver.advance(5000)
            compare(tile.presenter.displayState, "warning")
            // The fade runs its course first; the resting stops are the amber ones.
            TestDriver.advance(1500)
            compare(paintedStops(tile), [[0, "#f3b325"], [1, "#f3c33f"]])
        }

        function test_itemCount_data() {
            return [
                { tag: "one", count: 1, text: "1 item" },
                { tag: "several", count: 7, text: "7 items" }
            ]
        }
        function test_itemCount(data) {
            const tile = tileFor(Fx.order("1300", "PENDING", 1, { items: Fx.products("1300", data.count) }))
            compare(part(tile, "productCountLabel").text, data.text)
        }

        // The compact tile is four centred labels: nothing to press, no status, no products.
        function test_compactTileShowsFourLabelsOnly() {
            const tile = tileFor(Fx.order("1400", "PENDING", 1, { note: "No sugar" }))
            compare(part(tile, "orderIdLabel").text, "400")
            compare(part(tile, "nameLabel").text, "Sam Lee")
            for (const name of ["tileButtons", "statusLabel", "notesLabel"])
                verify(!part(tile, name).visible, name)
            verify(!findChild(tile, "productLabel"))
            const column = part(tile, "orderIdLabel").parent
            fuzzyCompare(column.y + column.height / 2, tile.height / 2, 1)
            const full = tileFor(Fx.order("1401", "PENDING", 1), tileComponent)
            verify(part(full, "acceptButton").visible)
        }

        // At each alert the background fades in from nothing over 1.5 s of 50 ms ticks.
        function test_alertFadesTheBackgroundIn() {
            const tile = tileFor(Fx.order("1500", "PENDING", 25))
            TestDriver.advance(5000)
            verify(tile.fading)
            compare(paintedStops(tile), [[0, "#00f3b325"], [1, "#00f3c33f"]])
            TestDriver.advance(50)
            fuzzyCompare(tile.fadeOpacity, 0.03, 0.001)
            fuzzyCompare(tile.gradientStops[0].color.a, 0.03, 0.005)
            TestDriver.advance(29 * 50 - 1)
            verify(tile.fading)
            fuzzyCompare(tile.fadeOpacity, 0.87, 0.001)
            TestDriver.advance(1)
            verify(!tile.fading)
            compare(paintedStops(tile), [[0, "#f3b325"], [1, "#f3c33f"]])
        }

        // An order that is no longer new is not followed: no fade, no hand-over.
        function test_onlyNewOrdersAreFollowed_data() {
            return [
                { tag: "new", status: "PENDING", follows: true },
                { tag: "accepted", status: "ACCEPTED", follows: false }
            ]
        }
        function test_onlyNewOrdersAreFollowed(data) {
            const tile = tileFor(Fx.order("1600", data.status, 25))
            tile.presenter.sendIsSelectedOrderNotification()
            compare(root.published.length, data.follows ? 1 : 0)
            if (data.follows) {
                compare(root.published[0].orderPresenter, tile.presenter)
                compare(root.published[0].renderer, tile)
                compare(AppModel.orderPreviewPresenter, tile.presenter)
            }
        }

        function test_successEndsTheHandOver() {
            TestDriver.settings().popupOnAcceptOrderMode = 0
            const tile = tileFor(Fx.order("1700", "PENDING", 5))
            tile.presenter.sendOrderAccept(0)
            TestDriver.answerAction("1700", "SUCCESS")
            tile.presenter.sendIsSelectedOrderNotification()
            compare(root.published.length, 0)
            TestDriver.advance(30000)
            verify(!tile.fading)
        }

        // A reused tile follows the order it is given last, and only that one.
        function test_reusedTileSwitchesOrders() {
            const tile = tileFor(Fx.order("1800", "PENDING", 5))
            const first = tile.presenter
            tile.presenter = presenterFor(Fx.order("1801", "PENDING", 5))
            first.sendIsSelectedOrderNotification()
            compare(root.published.length, 0)
            tile.presenter.sendIsSelectedOrderNotification()
            compare(root.published.length, 1)
            compare(part(tile, "orderIdLabel").text, "801")
        }

        // The tile's buttons send at once, whatever the settings say.
        function test_tileButtonsSendWithoutAsking_data() {
            return [
                { tag: "accept", status: "PENDING", button: "acceptButton", type: "orderAcceptRequestEvent", disables: ["acceptButton", "rejectButton"] },
                { tag: "reject", status: "PENDING", button: "rejectButton", type: "orderRejectRequestEvent", disables: ["acceptButton", "rejectButton"] },
                { tag: "cash", status: "TOPUP-PENDING", button: "cashButton", type: "orderTopupRequestEvent", disables: ["cashButton"] }
            ]
        }
        function test_tileButtonsSendWithoutAsking(data) {
            const s = TestDriver.settings()
            s.popupOnAcceptOrderMode = 2
            s.popupOnRejectOrderMode = 1
            const tile = tileFor(Fx.order("1900", data.status, 5), tileComponent)
            mouseClick(part(tile, data.button))
            compare(root.sent.map(e => e.type), [data.type])
            if (data.type === "orderAcceptRequestEvent")
                compare(root.sent[0].value, 0)
            verify(part(tile, "spinner").visible)
            for (const name of data.disables)
                verify(!part(tile, name).enabled, name)
            TestDriver.answerAction("1900", "FAILED")
            verify(!part(tile, "spinner").visible)
            verify(part(tile, data.button).enabled)
        }

        // While the connection is down nothing a tile sends could arrive: its buttons go dead
        // and a spinner of an action under way stops, until the service answers again.
        function test_lostConnectionDisablesTheButtonsUntilItIsBack_data() {
            return [
                { tag: "idle", status: "PENDING", press: "" },
                { tag: "accept under way", status: "PENDING", press: "acceptButton" },
                { tag: "cash under way", status: "TOPUP-PENDING", press: "cashButton" }
            ]
        }
        function test_lostConnectionDisablesTheButtonsUntilItIsBack(data) {
            const order = Fx.order("2100", data.status, 5)
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            compare(TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([order])), 1)
            const presenter = AppModel.ordersListPresenter.getPresenterForOrderId("2100")
            verify(presenter)
            const tile = createTemporaryObject(tileComponent, root, { presenter: presenter })
            verify(tile)
            const buttons = ["acceptButton", "rejectButton", "cashButton"]
            if (data.press) {
                mouseClick(part(tile, data.press))
                verify(part(tile, "spinner").visible)
            }

            TestDriver.setNetworkDown(true)
            for (let i = 0; i < 6; ++i)
                TestDriver.advance(60000)
            verify(!AppModel.appController.loggedIn)
            verify(!part(tile, "spinner").visible)
            for (const name of buttons)
                verify(!part(tile, name).enabled, name)

            TestDriver.setNetworkDown(false)
            if (!TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0))
                TestDriver.advance(60000)
            verify(TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([order])) >= 1)
            // An action under way still holds the order, as every view of it shows, until
            // its answer.
            if (data.press) {
                verify(part(tile, "spinner").visible)
                for (const name of buttons)
                    verify(!part(tile, name).enabled, name)
                TestDriver.answerAction("2100", "FAILED")
            }
            verify(!part(tile, "spinner").visible)
            for (const name of buttons)
                verify(part(tile, name).enabled, name)
        }

        // On a phone the tile's accept is drawn 75 by 40 but takes touches over 48 by 48.
        function test_phoneButtonsKeepTheirSizeButTakeFingerTouches() {
            TestDriver.setDevice("AND 6.4.2", 360, 740)
            const tile = tileFor(Fx.order("2000", "PENDING", 5), tileComponent)
            const accept = part(tile, "acceptButton")
            compare(accept.background.width, 75)
            compare(accept.background.height, 40)
            verify(accept.width >= 48 && accept.height >= 48)
            // A press just outside the drawn edge, inside the touch area, still accepts.
            mouseClick(accept, accept.width / 2, accept.background.y - 3)
            compare(root.sent.length, 1)
        }
    }
}
