import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The promised time on the application's own window: staff sign in, accept an order with the
// outlet's 15 minutes, and its entry, its details and its tile say when it is due, counting
// down as the service keeps answering, and late past it. Pictured at tablet and phone sizes in
// English and German as promise-<countdown|late>-<language>-<size>.png.
Item {
    id: root
    width: 100
    height: 100
    visible: true

    Component {
        id: mainComponent
        Main {
        }
    }
    Component {
        id: tileComponent
        OrderRenderer {
            width: 160
        }
    }

    TestCase {
        name: "PromiseLine"
        when: windowShown

        property var win: null
        property var served: []

        function cleanup() {
            const view = ordersView()
            if (view && view.detailsPopup)
                view.detailsPopup.close()
            win = null
            TestDriver.reset()
            Language.use("en")
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }
        function navigator() {
            return findChild(win.contentItem, "navigator")
        }
        function ordersView() {
            if (!win)
                return null
            const nav = navigator()
            return nav && nav.currentItem && nav.currentItem.objectName === "ordersView" ? nav.currentItem : null
        }
        // The service answers every poll that is out, as it would.
        function answerPolls() {
            const answer = JSON.parse(TestDriver.ordersPayload(served))
            answer.is_open = "true"
            TestDriver.respond("/orders/menu", 200, JSON.stringify(answer))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 15 }))
        }
        function runMinutes(minutes) {
            for (let i = 0; i < minutes * 6; ++i) {
                TestDriver.advance(10000)
                answerPolls()
            }
        }
        function shoot(name) {
            waitForRendering(win.contentItem, 2000)
            grabImage(win.contentItem).save(TestDriver.screenshotDir() + "/" + name + ".png")
        }

        function test_acceptedOrderCountsDown_data() {
            return [
                { tag: "en-tablet", lang: "en", version: "LNX 6.4.2", width: 1280, height: 800,
                    due: /^Ready by .+ · 6 min$/, late: "Late 2 min" },
                { tag: "en-phone", lang: "en", version: "AND 6.4.2", width: 360, height: 740,
                    due: /^Ready by .+ · 6 min$/, late: "Late 2 min" },
                { tag: "de-tablet", lang: "de", version: "LNX 6.4.2", width: 1280, height: 800,
                    due: /^Fertig bis \d\d:\d\d · 6 Min\.$/, late: "2 Min. zu spät" },
                { tag: "de-phone", lang: "de", version: "AND 6.4.2", width: 360, height: 740,
                    due: /^Fertig bis \d\d:\d\d · 6 Min\.$/, late: "2 Min. zu spät" }
            ]
        }
        function test_acceptedOrderCountsDown(data) {
            Language.use(data.lang)
            TestDriver.reset()
            TestDriver.setWallTime("2027-01-01T12:26:00Z")
            TestDriver.setDevice(data.version, data.width, data.height)
            const s = TestDriver.settings()
            s.popupOnNewOrderMode = 1
            s.popupOnAcceptOrderMode = 1
            s.globalWaitTimeMins = 15
            TestDriver.saveSettings()
            served = [Fx.order("7002", "PENDING", 3, { customer_name: "Ava Chen" }),
                Fx.order("7001", "PENDING", 20, { customer_name: "Sam Lee" })]

            win = createTemporaryObject(mainComponent, root, { width: data.width, height: data.height })
            verify(win)
            tryCompare(win, "visible", true)
            const login = navigator().currentItem
            part(login, "emailTxt").text = "cafe@example.com"
            part(login, "passwordTxt").text = "pw"
            mouseClick(part(login, "loginBtn"))
            answerPolls()
            tryVerify(() => ordersView() !== null && !navigator().busy, 3000, "the orders screen opens")
            const view = ordersView()
            TestDriver.advance(part(view, "ordersList").settleMs)

            const entry = part(view, "orderEntry_7001")
            const line = part(entry, "promiseLine")
            verify(!line.visible, "no promise before the accept")
            mouseClick(part(entry, "acceptButton"))
            TestDriver.advance(600)
            verify(TestDriver.respond("/orders/accept/7001", 200, JSON.stringify({ status: "SUCCESS" })) > 0)
            served[1].status = "ACCEPTED"
            served[1].eta = 15
            runMinutes(1)
            const order = AppModel.ordersListPresenter.getPresenterForOrderId("7001")
            compare(order.status, "ACCEPTED")
            tryVerify(() => line.visible, 2000, "the entry shows the promise")
            verify(entry.Accessible.name.indexOf(line.text) >= 0, entry.Accessible.name)
            verify(!part(part(view, "orderEntry_7002"), "promiseLine").visible, "a new order promises nothing")

            runMinutes(8)
            verify(data.due.test(line.text), line.text)
            verify(Qt.colorEqual(line.color, StateColorModel.defaultText), line.color)
            const tile = createTemporaryObject(tileComponent, root, { presenter: order })
            compare(part(tile, "promiseLine").text, line.text)
            tile.destroy()
            shoot("promise-countdown-" + data.tag)

            runMinutes(7)
            compare(line.text, data.late)
            verify(Qt.colorEqual(line.color, StateColorModel.promiseLateText), line.color)
            verify(view.openDetailsPopup(order))
            tryCompare(view.detailsPopup, "opened", true)
            tryCompare(part(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
            const details = part(view.detailsPopup.contentItem, "orderDetailsMini")
            const detailsLine = part(details, "promiseLine")
            verify(detailsLine.visible)
            compare(detailsLine.text, data.late)
            shoot("promise-late-" + data.tag)
        }
    }
}
