import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx
import "LayoutCheck.js" as Layout

// The screens in German, whose words run longest: on a tablet and on a phone, the orders
// screen, the details pop-up, both choice pop-ups and the settings screen fit (no text cut
// off, run out of its box or into another), and each is pictured as "de-<screen>-<size>" in
// the folder TestDriver.screenshotDir() names.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: ordersComponent; OrdersView {} }

    TestCase {
        name: "German"
        when: windowShown

        function init() {
            Language.use("de")
            // Defaults made from here on (reject reasons, preset labels) are German.
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
        }
        function cleanup() {
            const view = navigator.depth > 0 ? navigator.get(0) : null
            if (view && view.orderChoices)
                view.orderChoices.end()
            if (view && view.detailsPopup)
                view.detailsPopup.close()
            tryCompare(navigator, "busy", false)
            navigator.clear(StackView.Immediate)
            Language.use("en")
            TestDriver.reset()
            root.width = 1280
            root.height = 800
        }

        function shoot(name) {
            waitForRendering(root, 2000)
            const path = TestDriver.screenshotDir() + "/" + name + ".png"
            let saved = false
            // The window's content, so the pop-ups in its overlay are in the picture.
            root.Window.window.contentItem.grabToImage(result => saved = result.saveToFile(path))
            tryVerify(() => saved, 5000, path)
        }

        // Rows are made and laid out over a few frames, so the layout is judged once it
        // has settled; a real fault stays.
        function fits(where, item) {
            waitForRendering(item)
            const problem = () => Layout.problem(where, Contrast.measure(item), root.width, Contrast.controls(item))
            let found = problem()
            for (let frame = 0; found !== "" && frame < 50; ++frame) {
                waitForRendering(item, 100)
                found = problem()
            }
            verify(found === "", found)
        }

        function orders() {
            return [
                Fx.order("1006", "PENDING", 4, { customer_name: "Ava Chen", note: "Extra hot please" }),
                Fx.order("1005", "PENDING", 42, { customer_name: "Benedict Ortiz-Hargreaves" }),
                Fx.order("1004", "PENDING", 97, { customer_name: "Chloe Park", items: Fx.products("1004", 3),
                    note: "Keine Haselnüsse bitte" }),
                Fx.order("1003", "TOPUP-PENDING", 120, { customer_name: "Dan Wu",
                    items: [{ soi_id: "t1", product: "", options: "20.00" }] }),
                Fx.order("1002", "ACCEPTED", 300, { customer_name: "Eve Singh" }),
                Fx.order("1001", "REJECTED-VENDOR", 500, { customer_name: "Finn Kelly" }),
                Fx.order("1000", "READY", 520, { customer_name: "Gia Romano" }),
                Fx.order("0999", "REJECTED-TIMEOUT", 600, { customer_name: "Hugo Brandt" })
            ]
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
            s.globalWaitTimeMins = 15
            s.popupOnNewOrderMode = 1
            s.popupOnAcceptOrderMode = 2
            s.popupOnRejectOrderMode = 1
            TestDriver.saveSettings()

            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([]))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 15 }))
            navigator.push(ordersComponent, {}, StackView.Immediate)
            const view = navigator.currentItem
            TestDriver.feedOrders(TestDriver.ordersPayload(orders()))
            fits("orders screen", view)
            shoot("de-orders-" + data.tag)
            // The allergy mark in German, for the eye and for a screen reader.
            const list = findChild(view, "itemList")
            list.positionViewAtIndex(2, ListView.Contain)
            const entry = findChild(view, "orderEntry_1004")
            verify(entry)
            compare(findChild(entry, "allergyLabel").text, "Allergie")
            verify(entry.Accessible.name.endsWith(", Allergie: HINWEIS: Keine Haselnüsse bitte"), entry.Accessible.name)

            const pending = AppModel.ordersListPresenter.getPresenterForOrderId("1004")
            verify(view.openDetailsPopup(pending))
            tryCompare(view.detailsPopup, "opened", true)
            tryCompare(findChild(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
            fits("details pop-up", view.detailsPopup.contentItem)
            shoot("de-details-" + data.tag)
            view.detailsPopup.close()
            tryCompare(view, "detailsPopup", null)

            view.orderChoices.askAcceptTime(pending)
            tryCompare(view.orderChoices.popup, "opened", true)
            fits("accept-with-time pop-up", view.orderChoices.popup.contentItem)
            shoot("de-accept-popup-" + data.tag)
            view.orderChoices.end()
            view.orderChoices.askRejectReason(pending)
            tryCompare(view.orderChoices.popup, "opened", true)
            fits("reject-with-reason pop-up", view.orderChoices.popup.contentItem)
            shoot("de-reject-popup-" + data.tag)
            view.orderChoices.end()

            view.pushScreen("SettingsView.qml")
            tryCompare(navigator, "busy", false)
            fits("settings screen", navigator.currentItem)
            shoot("de-settings-" + data.tag)
        }

        // The alert's two warnings in German, each fitting the tablet's status area.
        function test_alertNotices_data() {
            return [
                { tag: "muted", volume: 0, output: true, text: "Signal stumm geschaltet" },
                { tag: "no-output", volume: 100, output: false, text: "Keine Tonausgabe: Lautsprecher anschließen oder Lautstärke prüfen" }
            ]
        }
        function test_alertNotices(data) {
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            TestDriver.settings().alertVolume = data.volume
            TestDriver.setSoundOutput(data.output)
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([]))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 15 }))
            navigator.push(ordersComponent, {}, StackView.Immediate)
            const view = navigator.currentItem
            const notice = findChild(findChild(view, "statusArea"), "notice_alert")
            compare(findChild(notice, "noticeText").text, data.text)
            compare(findChild(notice, "settings_alert").text, "Einstellungen \u203A")
            fits("status area", findChild(view, "statusArea"))
            shoot("de-alert-" + data.tag + "-tablet")
        }
    }
}
