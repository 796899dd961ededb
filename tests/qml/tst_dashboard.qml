import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The dashboard screen with a real web engine: the stand-in service's page, and HTTPS
// servers inside the test for the focused page and for refused loads.
Item {
    id: root
    width: 1280
    height: 800

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item { objectName: "ordersStub" }
    }

    LayoutProbe { id: probe }

    TestCase {
        name: "Dashboard"
        when: windowShown

        property var view: null

        function cleanup() {
            root.Window.window.width = 1280
            root.Window.window.height = 800
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            root.width = 1280
            root.height = 800
            tryCompare(stack, "busy", false)
            while (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
        }
        function open() {
            view = stack.push(Qt.resolvedUrl("qrc:/qt/qml/com/corvella/vendor/view/DashboardView.qml"), {}, StackView.Immediate)
            return view
        }
        function browserInWindow() {
            return findChild(root.Window.window.contentItem, "dashboardBrowser")
        }

        // The page the stand-in service serves, over HTTPS signed by the service's own CA.
        function test_loads_simulator_page() {
            if (!TestDriver.simulatorBuilt())
                skip("the stand-in service is not part of this build")
            const base = TestDriver.startSimulator()
            verify(base.startsWith("https://"), base)
            TestDriver.setWebBase(base)
            TestDriver.settings().vendorId = "57"
            open()
            verify(findChild(view, "busySpinner").visible)
            const browser = view.browser
            verify(browser)
            compare(String(browser.url), base + "/vendor-dashboard/57")
            tryVerify(() => !findChild(view, "busySpinner").visible, 20000)
            compare(browser.title, "Demo Café - Vendor dashboard")
            const page = TestDriver.simulatorRequests().filter(r => r.path === "/vendor-dashboard/57")
            compare(page.length, 1)
            compare(page[0].method, "GET")
            compare(page[0].body, "")
            verify(page[0].headers["authorization"] === undefined)
            // Placed in window coordinates: 40 below the top of the web area, to the bottom.
            const top = Math.round(findChild(view, "webView").mapToItem(null, 0, 0).y) + 40
            compare(browser.y, top)
            compare(browser.width, root.Window.window.width)
            compare(browser.height, root.Window.window.height - top)
            compare(probe.smallTargets(view), [])
            // The page is drawn over the window, outside the screen, so the window is grabbed.
            wait(300)
            verify(root.Window.window.contentItem.grabToImage(function(result) {
                result.saveToFile(TestDriver.screenshotDir() + "/dashboard-landscape-tablet.png") }))
            wait(100)
            mouseClick(findChild(view, "backButton"))
            compare(stack.depth, 1)
            tryVerify(() => browserInWindow() === null)
        }

        function test_escape_with_page_focused_data() {
            return [
                { tag: "escape", key: Qt.Key_Escape },
                { tag: "device back", key: Qt.Key_Back }
            ]
        }

        function test_escape_with_page_focused(data) {
            TestDriver.setWebBase(TestDriver.startHttps(true))
            TestDriver.settings().vendorId = "57"
            open()
            tryVerify(() => !findChild(view, "busySpinner").visible, 20000)
            view.browser.forceActiveFocus()
            mouseClick(view.browser, 100, 100)
            keyClick(data.key)
            tryCompare(stack, "depth", 1)
            tryVerify(() => browserInWindow() === null)
        }

        function test_failed_load_keeps_indicator_data() {
            return [
                { tag: "nothing listening", trusted: null },
                { tag: "untrusted certificate", trusted: false }
            ]
        }

        function test_failed_load_keeps_indicator(data) {
            TestDriver.setWebBase(data.trusted === null ? TestDriver.deadBase() : TestDriver.startHttps(false))
            TestDriver.settings().vendorId = "57"
            open()
            tryVerify(() => view.lastLoadStatus === loadFailedStatus(), 20000)
            verify(findChild(view, "busySpinner").visible)
        }
        // WebEngineView.LoadFailedStatus, without importing the web engine into the test.
        function loadFailedStatus() { return 3 }

        function test_rectangle_on_resize_data() {
            return [
                { tag: "phone follows", mobile: true, w: 360, h: 740, offsetAfter: 0 },
                { tag: "tablet keeps", mobile: false, w: 1280, h: 800, offsetAfter: 40 }
            ]
        }

        // Placed 40 below the web area's top on creation; only the phone variant places it
        // again, at the web area's top, when the screen is resized.
        function test_rectangle_on_resize(data) {
            TestDriver.setDevice(data.mobile ? "AND 6.4.2" : "LNX 6.4.2", data.w, data.h)
            root.width = data.w
            root.height = data.h
            TestDriver.setWebBase(TestDriver.deadBase())
            TestDriver.settings().vendorId = "57"
            open()
            const browser = view.browser
            verify(browser)
            const win = root.Window.window
            const top = Math.round(findChild(view, "webView").mapToItem(null, 0, 0).y)
            compare(browser.y, top + 40)
            compare(browser.x, 0)
            compare(browser.width, win.width)
            compare(browser.height, win.height - top - 40)
            root.height = data.h - 100
            compare(browser.y, top + data.offsetAfter)
            compare(browser.width, win.width)
            compare(browser.height, win.height - top - data.offsetAfter)
        }

        // The new-order notice, as the reports screen shows it; the page, drawn over the
        // window, moves down with the web area so it covers neither the notice nor the header.
        function test_new_order_notice() {
            TestDriver.clearOrders()
            TestDriver.setWebBase(TestDriver.deadBase())
            TestDriver.settings().vendorId = "57"
            open()
            const notice = findChild(view, "topBar")
            verify(!notice.visible)
            TestDriver.announce("newOrderReadyEvent")
            verify(notice.visible)
            const top = Math.round(findChild(view, "webView").mapToItem(null, 0, 0).y)
            compare(top, notice.height + findChild(view, "headerRow").height)
            compare(view.browser.y, top + 40)
            mouseClick(findChild(view, "noticeBtn"))
            compare(stack.depth, 1)
            tryVerify(() => browserInWindow() === null)

            TestDriver.feedOrders(TestDriver.ordersPayload([Fx.order("so-3", "PENDING", 0)]))
            open()
            verify(findChild(view, "topBar").visible)
            TestDriver.clearOrders()
        }

        function test_unusable_vendor_id_data() {
            return [
                { tag: "none", id: "" },
                { tag: "dot dot", id: ".." },
                { tag: "dot", id: "." },
                { tag: "slash", id: "57/../admin" },
                { tag: "query", id: "57?x=1" },
                { tag: "fragment", id: "57#top" }
            ]
        }

        function test_unusable_vendor_id(data) {
            TestDriver.settings().vendorId = data.id
            open()
            verify(findChild(view, "noVendorMessage").visible)
            verify(!findChild(view, "busySpinner").visible)
            verify(view.browser === null)
            verify(browserInWindow() === null)
        }

        function test_phone_screenshots_data() {
            return [
                { tag: "page", vendor: "57", name: "dashboard-portrait-phone" },
                { tag: "no vendor id", vendor: "", name: "dashboard-portrait-phone-no-vendor" }
            ]
        }

        // The page is drawn over the window, outside the screen, so the window is grabbed.
        function test_phone_screenshots(data) {
            const win = root.Window.window
            TestDriver.setDevice("AND 6.4.2", 360, 740)
            win.width = 360
            win.height = 740
            root.width = 360
            root.height = 740
            if (data.vendor !== "")
                TestDriver.setWebBase(TestDriver.startHttps(true))
            TestDriver.settings().vendorId = data.vendor
            open()
            compare(view.state, "phone")
            compare(findChild(view, "headerRow").height, 50)
            if (data.vendor !== "") {
                tryVerify(() => !findChild(view, "busySpinner").visible, 20000)
                compare(view.browser.width, 360)
            }
            wait(300)
            compare(probe.overlaps(view), [])
            compare(probe.smallTargets(view), [])
            verify(win.contentItem.grabToImage(function(result) { result.saveToFile(TestDriver.screenshotDir() + "/" + data.name + ".png") }))
            wait(100)
        }
    }
}
