import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "../OrderFixtures.js" as Fx

// What assistive technology finds on every screen, where the accessibility tree is real
// (run by run-with-accessibility.sh): every control that takes a press is, itself or through
// its nearest accessible ancestor, pressable, named and pressed by its action; orders read as
// one item each; a new order and a lost connection are announced.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: loginComponent; LoginView {} }
    Component { id: ordersComponent; OrdersView {} }

    TestCase {
        name: "Accessibility"
        when: windowShown

        function initTestCase() {
            // The bridge to the AT-SPI bus switches accessibility on shortly after start.
            tryVerify(() => Accessibility.active(), 10000, "accessibility is not active: run under AT-SPI")
        }
        function init() {
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
        }
        function cleanup() {
            const view = navigator.currentItem
            if (view && view.orderChoices)
                view.orderChoices.end()
            if (view && view.detailsPopup)
                view.detailsPopup.close()
            tryCompare(navigator, "busy", false)
            navigator.clear(StackView.Immediate)
            TestDriver.reset()
        }

        // Everything in the window, pop-ups in its overlay included.
        function verifyScreen(what) {
            waitForRendering(root, 2000)
            const window = root.Window.window.contentItem
            const controls = Accessibility.pressables(window)
            verify(controls > 0, what + ": no control found")
            console.info(what + ": " + controls + " controls checked")
            // A list still making its delegates (slow under a sanitizer) shows one for a moment
            // before its order is set: what counts is the screen once it has settled.
            for (let i = 0; i < 60 && Accessibility.problems(window).length > 0; ++i)
                wait(50)
            compare(Accessibility.problems(window).join("\n"), "", what)
        }

        function orders() {
            return [
                Fx.order("137", "PENDING", 80, { customer_name: "Ann" }),
                Fx.order("136", "PENDING", 100, { customer_name: "Ben", note: "nut allergy" }),
                Fx.order("135", "TOPUP-PENDING", 20, { customer_name: "Cy",
                    items: [{ soi_id: "t1", product: "", options: "20.00" }] }),
                Fx.order("134", "ACCEPTED", 300, { customer_name: "Di" }),
                Fx.order("133", "REJECTED-VENDOR", 500, { customer_name: "Ed" })
            ]
        }
        function poll(list) {
            if (!TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0))
                TestDriver.advance(60000)
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload(list))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 15 }))
        }
        function signIn(list) {
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            poll([])
            navigator.push(ordersComponent, {}, StackView.Immediate)
            if (list)
                poll(list)
            return navigator.currentItem
        }
        function settingsForPopups() {
            const s = TestDriver.settings()
            s.popupOnNewOrderMode = 1
            s.popupOnAcceptOrderMode = 2
            s.popupOnRejectOrderMode = 1
            s.rejectReasons = ["Sold out", "Too busy"]
            s.presetWaitTimes = [{ value: 5, label: "5 minutes" }]
            TestDriver.saveSettings()
        }

        function test_everyScreen_data() {
            return [
                { tag: "tablet", version: "LNX 6.4.2", width: 1280, height: 800 },
                { tag: "phone", version: "AND 6.4.2", width: 360, height: 740 }
            ]
        }
        function test_everyScreen(data) {
            root.width = data.width
            root.height = data.height
            TestDriver.setDevice(data.version, data.width, data.height)
            settingsForPopups()

            navigator.push(loginComponent, {}, StackView.Immediate)
            verifyScreen("login screen")
            // Named for what it takes, not for the example address in the field.
            compare(Accessibility.describe(findChild(navigator.currentItem, "emailTxt")).name, "Email")
            navigator.clear(StackView.Immediate)

            const view = signIn(orders())
            verifyScreen("orders screen")

            const entry = findChild(view, "orderEntry_137")
            verify(entry)
            verify(Accessibility.press(entry), "an order entry has no press action")
            tryVerify(() => view.detailsPopup && view.detailsPopup.opened)
            tryCompare(findChild(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
            verifyScreen("details pop-up")
            view.detailsPopup.close()
            tryVerify(() => !view.detailsPopup)

            view.orderChoices.askAcceptTime(AppModel.ordersListPresenter.getPresenterForOrderId("137"))
            tryCompare(view.orderChoices.popup, "opened", true)
            verifyScreen("accept-with-time pop-up")
            view.orderChoices.end()
            view.orderChoices.askRejectReason(AppModel.ordersListPresenter.getPresenterForOrderId("137"))
            tryCompare(view.orderChoices.popup, "opened", true)
            verifyScreen("reject-with-reason pop-up")
            view.orderChoices.end()

            const support = view.openSupport()
            tryCompare(support, "opened", true)
            verifyScreen("support pop-up")
            support.close()

            if (data.tag === "phone") {
                const menu = view.openMenu()
                tryCompare(menu, "opened", true)
                verifyScreen("menu")
                menu.close()
            }

            AppModel.ordersListPresenter.getPresenterForOrderId("137").sendOrderAccept(0)
            view.logout()
            tryCompare(view.confirmPopup, "opened", true)
            verifyScreen("sign-out confirmation")
            view.confirmPopup.close()

            for (const screen of ["SettingsView.qml", "ReportsView.qml", "DashboardView.qml"]) {
                view.pushScreen(screen)
                tryCompare(navigator, "busy", false)
                verifyScreen(screen)
                navigator.pop(StackView.Immediate)
            }
        }

        // An order reads as number, customer, age, state and note (an allergy said as one);
        // its buttons say which order.
        // The strip's tiles show on a desktop window made too low for the list.
        function test_ordersReadAsOneItem_data() {
            return [
                { tag: "entry", id: "orderEntry_", height: 800 },
                { tag: "tile", id: "orderMiniTile_", height: 300 }
            ]
        }
        function test_ordersReadAsOneItem(data) {
            TestDriver.setDesktopWindow(true)
            TestDriver.setDevice("LNX 6.4.2", 1280, data.height)
            root.height = data.height
            const view = signIn(orders())
            tryCompare(view, "state", data.height < 320 ? "nothingState" : "landscapeTablet")
            // The strip's list makes its tiles once it is shown.
            tryVerify(() => findChild(view, data.id + "137"))
            const waiting = findChild(view, data.id + "137")
            compare(Accessibility.describe(waiting).name, "Order 137, Ann, waiting 1 minute 20, waiting long")
            const urgent = findChild(view, data.id + "136")
            compare(Accessibility.describe(urgent).name, "Order 136, Ben, waiting 1 minute 40, urgent, Allergy: NOTE: nut allergy")
            if (data.tag === "entry")
                compare(Accessibility.describe(findChild(waiting, "acceptButton")).name, "Accept order 137")
            verifyScreen(data.tag === "tile" ? "order strip" : "orders list")
            root.height = 800
            TestDriver.setDesktopWindow(false)
        }

        function test_newOrderAndLostConnectionAreAnnounced() {
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            const view = signIn([])
            Accessibility.startRecording()
            poll([Fx.order("140", "PENDING", 5, { customer_name: "Flo" })])
            TestDriver.setNetworkDown(true)
            for (let i = 0; i < 6; ++i)
                TestDriver.advance(60000)
            TestDriver.advance(600)
            const said = Accessibility.stopRecording().filter(s => s !== "")
            compare(said, ["New order: Order 140, Flo, waiting 5 seconds, new",
                           view.lostStatusText])
        }
    }
}
