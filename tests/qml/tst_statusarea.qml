import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The status area of the orders screen, fed by the real controller: the alert's state and
// a closed outlet, in the tablet and the phone layout, and notices that other sources post
// (warnings apart, a close control where the notice may be closed).
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: ordersComponent; OrdersView {} }

    TestCase {
        name: "StatusArea"
        when: windowShown

        function init() {
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
        }
        function cleanup() {
            navigator.clear(StackView.Immediate)
            TestDriver.reset()
            root.width = 1280
            root.height = 800
        }

        // The service writes the outlet's state as the text "true" or "false".
        function payload(orders, isOpen) {
            const answer = JSON.parse(TestDriver.ordersPayload(orders))
            answer.is_open = isOpen ? "true" : "false"
            return JSON.stringify(answer)
        }
        function signIn(isOpen) {
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            TestDriver.respond("/orders/menu", 200, payload([], isOpen))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 0 }))
            verify(AppModel.appController.loggedIn)
            navigator.push(ordersComponent, {}, StackView.Immediate)
            waitForRendering(navigator.currentItem)
            return navigator.currentItem
        }
        // Answers the next orders poll.
        function poll(orders, isOpen) {
            for (let i = 0; i < 60 && !TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0); ++i)
                TestDriver.advance(1000)
            compare(TestDriver.respond("/orders/menu", 200, payload(orders, isOpen)), 1)
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 0 }))
        }
        function notice(view, key) {
            return findChild(findChild(view, "statusArea"), "notice_" + key)
        }
        function noticeText(view, key) {
            const n = notice(view, key)
            return n ? findChild(n, "noticeText").text : undefined
        }
        function shoot(name) {
            waitForRendering(root, 2000)
            const path = TestDriver.screenshotDir() + "/" + name + ".png"
            let saved = false
            root.Window.window.contentItem.grabToImage(result => saved = result.saveToFile(path))
            tryVerify(() => saved, 5000, path)
        }

        function test_alertAndOutlet_data() {
            return [
                { tag: "tablet", version: "LNX 6.4.2", width: 1280, height: 800 },
                { tag: "phone", version: "AND 6.4.2", width: 360, height: 740 }
            ]
        }
        function test_alertAndOutlet(data) {
            root.width = data.width
            root.height = data.height
            TestDriver.setDevice(data.version, data.width, data.height)
            TestDriver.settings().orderSoundInterval = 5000
            const view = signIn(true)
            const area = findChild(view, "statusArea")
            verify(area.visible)
            // At the top, under the bar, above the list.
            verify(area.mapToItem(view, 0, 0).y < findChild(view, "ordersList").mapToItem(view, 0, 0).y)
            compare(noticeText(view, "alert"), "alert every 5 s")
            verify(!notice(view, "alert").warning)
            compare(notice(view, "outlet"), null)

            // The settings screen changes the period: the notice follows at once.
            TestDriver.settings().orderSoundInterval = 20000
            compare(noticeText(view, "alert"), "alert every 20 s")

            // No output: the next alert finds out and says so, as a warning.
            TestDriver.setSoundOutput(false)
            poll([Fx.order("5101", "PENDING", 1)], false)
            compare(noticeText(view, "alert"), "No sound output: connect a speaker or check the volume")
            verify(notice(view, "alert").warning)
            compare(noticeText(view, "outlet"), "Outlet closed: checking every minute")
            verify(notice(view, "outlet").warning)
            verify(!findChild(notice(view, "outlet"), "dismiss_outlet").visible)
            shoot("status-area-" + data.tag)

            poll([Fx.order("5101", "PENDING", 1)], true)
            // The row's item goes at the next turn of the event loop.
            tryVerify(() => notice(view, "outlet") === null)

            // Signing out takes the connection's notices away.
            AppModel.appController.stopService()
            compare(AppModel.statusArea.count, 0)
            verify(!area.visible)
        }

        // A notice that says what to mend leads there: pressed, the orders screen opens
        // Settings; the muted alert is said, and says it first.
        function test_soundNoticesLeadToSettings_data() {
            return [
                { tag: "no output", volume: 100, output: false, text: "No sound output: connect a speaker or check the volume" },
                { tag: "muted", volume: 0, output: false, text: "Alert muted" },
                { tag: "muted with output", volume: 0, output: true, text: "Alert muted" }
            ]
        }
        function test_soundNoticesLeadToSettings(data) {
            TestDriver.settings().alertVolume = data.volume
            TestDriver.setSoundOutput(data.output)
            const view = signIn(true)
            compare(noticeText(view, "alert"), data.text)
            verify(notice(view, "alert").warning)
            const settingsButton = findChild(notice(view, "alert"), "settings_alert")
            verify(settingsButton.visible)
            compare(settingsButton.Accessible.name, "Open the settings: " + data.text)
            shoot("alert-" + data.tag.replace(/ /g, "-") + "-tablet")
            mouseClick(findChild(notice(view, "alert"), "noticeText"))
            tryCompare(navigator, "busy", false)
            compare(navigator.depth, 2)
            compare(navigator.currentItem.objectName, "settingsView")
            navigator.pop(null, StackView.Immediate)
            // The alert that can be heard leads nowhere.
            TestDriver.settings().alertVolume = 100
            TestDriver.setSoundOutput(true)
            compare(noticeText(view, "alert"), "alert every 10 s")
            verify(!findChild(notice(view, "alert"), "settings_alert").visible)
        }

        // A docket that cannot be written is counted in one notice naming the last order;
        // the accept itself goes to the service as usual.
        function test_docketNotWritten_data() {
            return [
                { tag: "tablet", version: "LNX 6.4.2", width: 1280, height: 800 },
                { tag: "phone", version: "AND 6.4.2", width: 360, height: 740 }
            ]
        }
        function test_docketNotWritten(data) {
            root.width = data.width
            root.height = data.height
            TestDriver.setDevice(data.version, data.width, data.height)
            const settings = TestDriver.settings()
            settings.posIntegrationMode = 1
            settings.posIntegrationOutputDir = TestDriver.screenshotDir() + "/no-such-folder/dockets"
            const view = signIn(true)
            poll([Fx.order("5201", "PENDING", 1), Fx.order("5202", "PENDING", 2)], true)
            AppModel.ordersListPresenter.getPresenterForOrderId("5201").sendOrderAccept(10)
            AppModel.ordersListPresenter.getPresenterForOrderId("5202").sendOrderAccept(5)
            waitForRendering(view)
            const text = noticeText(view, "docket")
            // Staff know the order by the number the list shows.
            compare(text, "Dockets not written: 2, last for order 202: the docket folder does not exist")
            verify(notice(view, "docket").warning)
            TestDriver.advance(2000)
            verify(TestDriver.requests().some(r => r.path.indexOf("/orders/accept/5201") >= 0), "the accept was sent")
            shoot("status-area-docket-" + data.tag)

            // Closing the notice starts the count again.
            mouseClick(findChild(notice(view, "docket"), "dismiss_docket"))
            tryVerify(() => notice(view, "docket") === null)
            poll([Fx.order("5203", "PENDING", 1)], true)
            AppModel.ordersListPresenter.getPresenterForOrderId("5203").sendOrderAccept(5)
            waitForRendering(view)
            compare(noticeText(view, "docket"), "Dockets not written: 1, last for order 203: the docket folder does not exist")
            mouseClick(findChild(notice(view, "docket"), "dismiss_docket"))
        }

        // Other sources post their own notices; the area shows them without knowing them.
        function test_postedNoticeCanBeDismissed() {
            const view = signIn(true)
            let dismissed = []
            AppModel.statusArea.dismissed.connect(key => dismissed.push(key))
            TestDriver.postNotice("docket", "Docket for order 042 not written: folder missing", true, true)
            waitForRendering(view)
            compare(noticeText(view, "docket"), "Docket for order 042 not written: folder missing")
            const close = findChild(notice(view, "docket"), "dismiss_docket")
            verify(close.visible)
            mouseClick(close)
            compare(dismissed, ["docket"])
            tryVerify(() => notice(view, "docket") === null)
            verify(noticeText(view, "alert") !== undefined)
        }

        // Every notice reads at AA in both styles and none is cut off.
        function test_noticesAreLegible() {
            const view = signIn(false)
            TestDriver.postNotice("info", "Order actions are being delivered", false, true)
            waitForRendering(view)
            for (const t of Contrast.measure(findChild(view, "statusArea"))) {
                verify(t.ratio >= t.required, t.name + " \"" + t.text + "\": " + t.ratio.toFixed(2))
                verify(!t.truncated, t.text)
            }
        }
    }
}
