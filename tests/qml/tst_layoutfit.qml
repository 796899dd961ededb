import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx
import "LayoutCheck.js" as Layout

// No text is cut off, none runs into another and none leaves the window, on the orders
// screen and its pop-ups: on a tablet, on a phone, and in a desktop window at its minimum
// width, where the tablet layout must still fit.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: mainComponent; Main { visible: false } }
    Component { id: ordersComponent; OrdersView {} }
    Component { id: acceptComponent; AcceptWithTimePopup { orderNumber: "042" } }
    Component { id: rejectComponent; RejectWithReasonPopup { orderNumber: "042" } }
    SignalSpy { id: profileSpy; target: DeviceInfo; signalName: "profileChanged" }

    TestCase {
        name: "LayoutFit"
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
            root.width = 1280
            root.height = 800
        }

        function desktopMinimum() {
            const win = createTemporaryObject(mainComponent, root)
            const size = { width: win.minimumWidth, height: win.minimumHeight }
            win.destroy()
            return size
        }

        function test_fits_data() {
            return [
                { tag: "tablet", version: "AND 6.4.2", width: 1280, height: 800, tablet: true },
                { tag: "phone", version: "AND 6.4.2", width: 360, height: 740, tablet: false },
                { tag: "desktop at its minimum width", version: "LNX 6.4.2", width: 0, height: 800, tablet: true }
            ]
        }
        function test_fits(data) {
            const minimum = desktopMinimum()
            verify(minimum.width > 0, "the window has a minimum width")
            root.width = data.width || minimum.width
            root.height = data.height
            TestDriver.setDevice(data.version, root.width, root.height)
            compare(DeviceInfo.isTablet, data.tablet)
            const s = TestDriver.settings()
            s.globalWaitTimeMins = 15
            s.presetWaitTimes = [{ value: 5, label: "5 minutes" }, { value: 10, label: "10 minutes" }]
            s.popupOnNewOrderMode = 1
            TestDriver.setSoundOutput(false)

            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            const answer = JSON.parse(TestDriver.ordersPayload([
                Fx.order("3001", "PENDING", 4, { customer_name: "Ava Chen", note: "NUT ALLERGY - no almond milk" }),
                Fx.order("3002", "PENDING", 42, { customer_name: "Benedict Ortiz-Hargreaves" }),
                Fx.order("3003", "PENDING", 97, { customer_name: "Chloe Park", items: Fx.products("3003", 3) }),
                Fx.order("3004", "TOPUP-PENDING", 120, { items: [{ soi_id: "t1", product: "", options: "20.00" }] }),
                Fx.order("3005", "REJECTED-TIMEOUT", 600)
            ]))
            answer.is_open = "false"
            TestDriver.respond("/orders/menu", 200, JSON.stringify(answer))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 15 }))
            navigator.push(ordersComponent, {}, StackView.Immediate)
            const view = navigator.currentItem
            compare(view.state, data.tablet ? "landscapeTablet" : "portraitPhone")
            // Low enough that a window made very low still reaches the compact strip.
            verify(minimum.height > 0 && minimum.height < view.compactStripBelowHeight, minimum.height)
            fits("orders screen", view)
            if (!data.width)
                shoot("orders-desktop-minimum-width")

            view.openDetailsPopup(AppModel.ordersListPresenter.getPresenterForOrderId("3002"))
            tryCompare(view.detailsPopup, "opened", true)
            tryCompare(findChild(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
            fits("details", view.detailsPopup.contentItem)
            view.detailsPopup.close()

            for (const component of [acceptComponent, rejectComponent]) {
                const popup = createTemporaryObject(component, root)
                popup.open()
                tryCompare(popup, "opened", true)
                fits(popup.objectName, popup.contentItem)
                popup.close()
            }
        }

        // A mobile window made smaller (split screen): the screen, its list and its rows take
        // the phone layout where they stand, and a resize within one layout changes nothing.
        function test_resizedWindowChangesTheLayoutInPlace() {
            TestDriver.setDevice("AND 6.4.2", 1280, 800)
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([Fx.order("3001", "PENDING", 4)]))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 15 }))
            navigator.push(ordersComponent, {}, StackView.Immediate)
            const view = navigator.currentItem
            const list = findChild(view, "ordersList")
            tryVerify(() => findChild(list, "orderEntry_3001") !== null)
            const entry = findChild(list, "orderEntry_3001")
            compare(view.state, "landscapeTablet")
            verify(entry.isTabletMode)
            profileSpy.clear()

            root.width = 360
            root.height = 740
            DeviceInfo.setApplicationSize(360, 740)
            compare(profileSpy.count, 1)
            compare(DeviceInfo.currentDevice, "phone")
            verify(!view.isTablet)
            compare(view.state, "portraitPhone")
            compare(list.state, "portraitPhone")
            verify(!entry.isTabletMode)
            fits("orders screen made phone-sized", view)

            DeviceInfo.setApplicationSize(380, 740)
            compare(profileSpy.count, 1)
            DeviceInfo.setApplicationSize(1280, 800)
            compare(profileSpy.count, 2)
            compare(view.state, "landscapeTablet")
            verify(entry.isTabletMode)
        }

        function shoot(name) {
            waitForRendering(root, 2000)
            const path = TestDriver.screenshotDir() + "/" + name + ".png"
            let saved = false
            root.Window.window.contentItem.grabToImage(result => saved = result.saveToFile(path))
            tryVerify(() => saved, 5000, path)
        }

        // Rows are created and laid out over a few frames (more of them on a loaded
        // machine), so the layout is judged once it has settled; a real overlap stays.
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
    }
}
