import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// Pictures of the screens for people to look at: the login screen, the orders screen with
// orders in every state, the details pop-up of each state and both choice pop-ups, on a
// landscape tablet and a portrait phone, and the orders screen of a desktop window at its
// minimum width. They go to the folder TestDriver.screenshotDir() names.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: loginComponent; LoginView {} }
    Component { id: ordersComponent; OrdersView {} }
    Component {
        id: tilesComponent
        Rectangle {
            anchors.fill: parent
            color: "#FFFFFF"
            OrdersListMini { id: strip; objectName: "strip"; width: parent.width; height: strip.implicitHeight }
            // A full tile, with its buttons, for every order.
            Flow {
                y: strip.height + 12
                x: 8
                width: parent.width - 16
                spacing: 8
                Repeater {
                    objectName: "fullTiles"
                    model: AppModel.ordersListPresenter ? AppModel.ordersListPresenter.ordersList : null
                    OrderRenderer { width: root.width > 600 ? 300 : 170; presenter: model.presenter }
                }
            }
        }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function init() {
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
        }
        function cleanup() {
            const view = navigator.currentItem
            if (view && view.detailsPopup)
                view.detailsPopup.close()
            navigator.clear(StackView.Immediate)
            TestDriver.reset()
        }

        function shoot(name) {
            waitForRendering(root, 2000)
            const path = TestDriver.screenshotDir() + "/" + name + ".png"
            let saved = false
            // The window's content, so the pop-ups in its overlay are in the picture.
            root.Window.window.contentItem.grabToImage(function (result) { saved = result.saveToFile(path) })
            tryVerify(() => saved, 5000, path)
        }

        function orders() {
            return [
                Fx.order("1006", "PENDING", 4, { customer_name: "Ava Chen", note: "Extra hot please" }),
                Fx.order("1005", "PENDING", 42, { customer_name: "Ben Ortiz" }),
                Fx.order("1004", "PENDING", 97, { customer_name: "Chloe Park", note: "Nut allergy, no almonds please",
                    items: Fx.products("1004", 3) }),
                Fx.order("1003", "TOPUP-PENDING", 120, { customer_name: "Dan Wu",
                    items: [{ soi_id: "t1", product: "", options: "20.00" }] }),
                Fx.order("1002", "ACCEPTED", 300, { customer_name: "Eve Singh" }),
                Fx.order("1001", "REJECTED-VENDOR", 500, { customer_name: "Finn Kelly" }),
                Fx.order("1000", "READY", 520, { customer_name: "Gia Romano" }),
                Fx.order("0999", "REJECTED-TIMEOUT", 600, { customer_name: "Hugo Brandt" })
            ]
        }

        function openOrders() {
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([]))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 15 }))
            navigator.push(ordersComponent, {}, StackView.Immediate)
            TestDriver.feedOrders(TestDriver.ordersPayload(orders()))
            waitForRendering(navigator.currentItem)
            // The rows have settled after the notices that came with them.
            TestDriver.advance(findChild(navigator.currentItem, "ordersList").settleMs)
            return navigator.currentItem
        }

        // The compact strip of tiles, and full tiles with their buttons.
        function test_tiles_data() {
            return test_screens_data()
        }
        function test_tiles(data) {
            root.width = data.width
            root.height = data.height
            TestDriver.setDevice(data.version, data.width, data.height)
            TestDriver.feedOrders(TestDriver.ordersPayload(orders()))
            const page = createTemporaryObject(tilesComponent, root)
            findChild(page, "strip").loadData(AppModel.ordersListPresenter)
            shoot("tiles-" + data.tag)
        }

        // Rows whose actions wait for the service: one after a failed send of an accept with a
        // time and one of a ready, one still on its first attempt.
        function test_waitingToSend_data() {
            return test_screens_data()
        }
        function test_waitingToSend(data) {
            root.width = data.width
            root.height = data.height
            TestDriver.setDevice(data.version, data.width, data.height)
            openOrders()
            const orders = AppModel.ordersListPresenter
            orders.getPresenterForOrderId("1006").sendOrderAccept(15)
            TestDriver.failAttempt("1006")
            orders.getPresenterForOrderId("1005").sendOrderReject("Sold out")
            orders.getPresenterForOrderId("1002").sendOrderReady()
            TestDriver.failAttempt("1002")
            shoot("orders-waiting-to-send-" + data.tag)
        }

        function test_screens_data() {
            return [
                { tag: "tablet", version: "LNX 6.4.2", width: 1280, height: 800 },
                { tag: "phone", version: "AND 6.4.2", width: 360, height: 740 }
            ]
        }
        function test_screens(data) {
            root.width = data.width
            root.height = data.height
            TestDriver.setDevice(data.version, data.width, data.height)
            const s = TestDriver.settings()
            s.userName = "cafe@example.com"
            s.password = "secret"
            s.globalWaitTimeMins = 15
            s.presetWaitTimes = [{ value: 5, label: "5 minutes" }, { value: 10, label: "10 minutes" }, { value: 20, label: "20 minutes" }]
            s.rejectReasons = ["Sold out", "Too busy right now", "Closing soon"]
            s.popupOnNewOrderMode = 1
            s.popupOnAcceptOrderMode = 2
            TestDriver.saveSettings()

            navigator.push(loginComponent, {}, StackView.Immediate)
            shoot("login-" + data.tag)
            navigator.clear(StackView.Immediate)

            const view = openOrders()
            shoot("orders-" + data.tag)
            const list = findChild(view, "itemList")
            list.positionViewAtEnd()
            shoot("orders-end-" + data.tag)
            list.positionViewAtBeginning()

            // The details of an order in each display state.
            for (const order of orders()) {
                const presenter = AppModel.ordersListPresenter.getPresenterForOrderId(order.so_id)
                verify(view.openDetailsPopup(presenter))
                tryCompare(view.detailsPopup, "opened", true)
                tryCompare(findChild(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
                shoot("details-" + presenter.displayState + "-" + data.tag)
                view.detailsPopup.close()
                tryCompare(view, "detailsPopup", null)
            }

            const entry = findChild(view, "orderEntry_1005")
            verify(entry)
            mouseClick(entry, 20, 20)
            verify(view.detailsPopup)
            tryCompare(view.detailsPopup, "opened", true)
            tryCompare(findChild(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
            shoot("details-" + data.tag)
            view.detailsPopup.close()

            const choices = view.orderChoices
            mouseClick(findChild(entry, "acceptButton"))
            verify(choices.popup)
            tryCompare(choices.popup, "opened", true)
            shoot("accept-popup-" + data.tag)
            mouseClick(findChild(choices.popup.contentItem, "closeBtn"))

            mouseClick(findChild(entry, "rejectButton"))
            verify(choices.popup)
            tryCompare(choices.popup, "opened", true)
            shoot("reject-popup-" + data.tag)
            mouseClick(findChild(choices.popup.contentItem, "closeBtn"))

            TestDriver.setNetworkDown(true)
            for (let i = 0; i < 6; ++i)
                TestDriver.advance(60000)
            TestDriver.advance(600)
            shoot("orders-connection-lost-" + data.tag)
        }
    
        // A reprint that finds the printer unplugged waits, and the status area says so
        // until the printer takes it.
        function test_printerOffline() {
            const folder = TestDriver.scratchFolder("printer")
            const s = TestDriver.settings()
            s.printerAddress = "file://" + folder + "/unplugged/lp0"
            TestDriver.saveSettings()
            const view = openOrders()
            const presenter = AppModel.ordersListPresenter.getPresenterForOrderId("1002")
            verify(view.openDetailsPopup(presenter))
            tryCompare(view.detailsPopup, "opened", true)
            const reprint = findChild(view.detailsPopup.contentItem, "reprintBtn")
            verify(reprint && reprint.visible)
            mouseClick(reprint)
            view.detailsPopup.close()
            tryCompare(view, "detailsPopup", null)
            const noticeText = () => {
                const notice = findChild(view, "notice_printer")
                return notice ? findChild(notice, "noticeText").text : ""
            }
            tryVerify(() => noticeText() === "Printer offline: 1 docket waiting", 10000, noticeText())
            shoot("orders-printer-offline")

            verify(TestDriver.makeFile(folder + "/lp0"))
            s.printerAddress = "file://" + folder + "/lp0"
            TestDriver.advance(10000)
            tryVerify(() => findChild(view, "notice_printer") === null, 10000)
            compare(AppModel.appController.printQueue.waiting, 0)
        }
}
}
