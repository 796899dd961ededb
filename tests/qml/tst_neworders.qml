import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The application's own window through a busy lunch: staff sign in on the login screen, the
// service answers the polls as it would, and new orders come in poll by poll. The view moves
// only when staff move it: at the top the newest order shows whole at the top; scrolled
// down, every row on screen stays where it is and a pill counts the new orders above. Each
// step is saved as a picture (neworders-*.png in TestDriver.screenshotDir()).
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

    TestCase {
        name: "NewOrdersInSight"
        when: windowShown

        property var win: null
        // The service's orders, newest first.
        property var served: []
        property int nextId: 7001

        function init() {
            TestDriver.reset()
            served = []
            nextId = 7001
        }
        function cleanup() {
            const view = ordersView()
            if (view)
                view.orderChoices.end()
            win = null
            TestDriver.reset()
        }

        function sizes() {
            return [
                { tag: "tablet", version: "LNX 6.4.2", width: 1280, height: 800, ringRow: 4 },
                // Two rows show whole on a phone.
                { tag: "phone", version: "AND 6.4.2", width: 360, height: 740, ringRow: 2 }
            ]
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }
        function navigator() { return findChild(win.contentItem, "navigator") }
        function ordersView() {
            if (!win)
                return null
            const nav = navigator()
            return nav && nav.currentItem && nav.currentItem.objectName === "ordersView" ? nav.currentItem : null
        }
        function list() { return part(ordersView(), "itemList") }

        function addOrders(count, status) {
            for (let i = 0; i < count; ++i) {
                const id = String(nextId++)
                served.unshift(Fx.order(id, status || "PENDING", 2, { customer_name: "Guest " + id }))
            }
        }
        // The next poll goes out on its clock and gets the service's orders.
        function poll() {
            for (let i = 0; i < 6 && !TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0); ++i)
                TestDriver.advance(10000)
            // An open outlet, as the service writes it (a text).
            const answer = JSON.parse(TestDriver.ordersPayload(served))
            answer.is_open = "true"
            verify(TestDriver.respond("/orders/menu", 200, JSON.stringify(answer)) > 0, "no poll went out")
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 0 }))
        }

        function signIn(size, settings) {
            TestDriver.setDevice(size.version, size.width, size.height)
            const s = TestDriver.settings()
            s.popupOnNewOrderMode = 0
            s.popupOnAcceptOrderMode = 0
            for (const key in settings || {})
                s[key] = settings[key]
            TestDriver.saveSettings()
            win = createTemporaryObject(mainComponent, root, { width: size.width, height: size.height })
            verify(win)
            tryCompare(win, "visible", true)
            win.requestActivate()
            const login = navigator().currentItem
            compare(login.objectName, "loginView")
            part(login, "emailTxt").text = "cafe@example.com"
            part(login, "passwordTxt").text = "pw"
            mouseClick(part(login, "loginBtn"))
            poll()
            tryVerify(() => ordersView() !== null && !navigator().busy, 3000, "the orders screen opens")
            draw()
            // The rows that came with the sign-in have settled.
            TestDriver.advance(part(ordersView(), "ordersList").settleMs)
            return ordersView()
        }

        // Lays out and draws the window as staff would see it now (a frame waited for would
        // not come while nothing changed).
        function draw() {
            return grabImage(win.contentItem)
        }
        function shoot(name) {
            const path = TestDriver.screenshotDir() + "/neworders-" + name + ".png"
            // The window's content, so the pop-ups in its overlay are in the picture.
            draw().save(path)
        }

        // Where each row on screen stands in the list, by order id.
        function placesOnScreen() {
            const view = list()
            const places = {}
            for (let i = 0; i < view.count; ++i) {
                const item = view.itemAtIndex(i)
                if (!item || !item.visible)
                    continue
                const y = item.mapToItem(view, 0, 0).y
                if (y + item.height > 0 && y < view.height)
                    places[item.presenter.so_id] = y
            }
            return places
        }
        function rowInSight(i) {
            const view = list()
            const item = view.itemAtIndex(i)
            if (!item)
                return false
            const y = item.mapToItem(view, 0, 0).y
            return y >= -0.5 && y + item.height <= view.height + 0.5
        }
        function checkNewestInSight(what) {
            draw()
            const view = list()
            const first = view.itemAtIndex(0)
            verify(first, what + ": no first row")
            compare(first.presenter.so_id, served[0].so_id, what + ": the newest order is the first row")
            verify(rowInSight(0), what + ": the newest order shows whole, at y "
                   + first.mapToItem(view, 0, 0).y + " of " + view.height)
        }
        // The service's pending orders before the first row on screen.
        function pendingAbove(places) {
            let count = 0
            for (const order of served) {
                if (order.so_id in places)
                    break
                if (order.status === "PENDING")
                    ++count
            }
            return count
        }
        function counts() { return part(ordersView(), "orderCounts").text }

        // With no input, with the ring on row 4, and behind a choice pop-up: ten polls with
        // one new order each, then one with five; the newest order is the top row, whole.
        function test_newestOrderShowsAtTheTop_data() {
            const rows = []
            for (const size of sizes()) {
                for (const how of ["no input", "ring on row " + size.ringRow, "choice open"]) {
                    const row = Object.assign({}, size)
                    row.tag = how + ", " + size.tag
                    row.how = how
                    rows.push(row)
                }
            }
            return rows
        }
        function test_newestOrderShowsAtTheTop(data) {
            addOrders(2, "ACCEPTED")
            addOrders(4)
            const view = signIn(data, { popupOnAcceptOrderMode: 2 })
            const name = data.how.replace(/ /g, "-") + "-" + data.tag.split(", ")[1]
            compare(counts(), "4 new · 2 in the kitchen")
            const ringing = data.how.indexOf("ring") === 0
            if (ringing) {
                // The first key rings the first row; each further one moves the ring on.
                for (let i = 0; i < data.ringRow; ++i)
                    TestDriver.keyClick(win.contentItem, Qt.Key_Down)
                compare(list().currentIndex, data.ringRow - 1)
                compare(list().contentY, list().originY)
                verify(list().currentItem.activeFocus)
            } else if (data.how === "choice open") {
                mouseClick(part(list().itemAtIndex(1), "acceptButton"))
                tryVerify(() => view.orderChoices.popup && view.orderChoices.popup.opened)
            }
            const ringed = ringing ? list().currentItem.presenter : null
            shoot(name + "-0")
            for (let poll_ = 1; poll_ <= 11; ++poll_) {
                addOrders(poll_ === 11 ? 5 : 1)
                poll()
                checkNewestInSight(name + " poll " + poll_)
                shoot(name + "-" + poll_)
            }
            compare(list().count, 21)
            compare(counts(), "19 new · 2 in the kitchen")
            verify(!part(view, "newOrdersPill").visible)
            if (ringed)
                compare(list().currentItem.presenter, ringed)
            if (data.how === "choice open")
                verify(view.orderChoices.popup.opened)
        }

        // Scrolled down by half a row or by two and a half: every row on screen keeps its
        // place through a poll with one new order and one with five, and the pill counts the
        // new orders above; a tap on it goes to the top.
        function test_scrolledRowsStayPut_data() {
            const rows = []
            for (const size of sizes()) {
                for (const rowsDown of [0.5, 2.5]) {
                    const row = Object.assign({}, size)
                    row.tag = rowsDown + " rows, " + size.tag
                    row.rowsDown = rowsDown
                    rows.push(row)
                }
            }
            rows.push(Object.assign({}, sizes()[0], { tag: "2.5 rows, choice open, tablet", rowsDown: 2.5, choice: true }))
            return rows
        }
        function test_scrolledRowsStayPut(data) {
            addOrders(3, "ACCEPTED")
            addOrders(7)
            signIn(data, { popupOnAcceptOrderMode: 2 })
            const view = list()
            const pill = part(ordersView(), "newOrdersPill")
            const rowHeight = view.itemAtIndex(0).height
            view.contentY = view.originY + data.rowsDown * rowHeight
            draw()
            if (data.choice) {
                mouseClick(part(view.itemAtIndex(4), "acceptButton"))
                tryVerify(() => ordersView().orderChoices.popup && ordersView().orderChoices.popup.opened)
            }
            const name = "scrolled-" + data.rowsDown + "-" + data.tag.split(", ").slice(1).join("-").replace(/ /g, "-")
            shoot(name + "-0")
            let before = placesOnScreen()
            compare(pill.visible, pendingAbove(before) > 0)
            for (const count of [1, 5]) {
                addOrders(count)
                poll()
                draw()
                const after = placesOnScreen()
                for (const id in before) {
                    verify(id in after, name + ": order " + id + " left the screen")
                    verify(Math.abs(after[id] - before[id]) < 0.5,
                           name + ": order " + id + " moved from " + before[id] + " to " + after[id])
                }
                const above = pendingAbove(after)
                verify(above >= count)
                verify(pill.visible)
                compare(pill.text, above === 1 ? "▲ 1 new order" : "▲ " + above + " new orders")
                shoot(name + "-" + count)
                // Rows that moved under the finger would hold taps back: none did.
                verify(part(ordersView(), "ordersList").rowsSettled)
                before = after
            }
            if (data.choice) {
                verify(ordersView().orderChoices.popup.opened)
                ordersView().orderChoices.end()
            }
            mouseClick(pill)
            checkNewestInSight(name + " after the pill")
            verify(!pill.visible)
            shoot(name + "-pill-tapped")
        }

        // The bar on another screen leads back to the newest orders, at the top.
        function test_backToOrdersGoesToTheTop() {
            addOrders(10)
            const view = signIn(sizes()[0])
            list().contentY = list().originY + 3 * list().itemAtIndex(0).height
            view.pushScreen("ReportsView.qml")
            tryVerify(() => !navigator().busy && navigator().currentItem.objectName !== "ordersView")
            addOrders(2)
            poll()
            const bar = part(navigator().currentItem, "noticeBtn")
            tryVerify(() => bar.visible)
            mouseClick(bar)
            tryVerify(() => ordersView() !== null && !navigator().busy)
            checkNewestInSight("back from the reports")
            shoot("back-to-orders")
        }

        // A desktop window too low for the list shows the strip of tiles: the newest tile
        // shows at the start, and scrolled on, the tiles in view stay put.
        function test_stripKeepsItsTiles() {
            addOrders(8)
            signIn(sizes()[0])
            win.height = 300
            const strip = part(ordersView(), "miniItemList")
            tryVerify(() => strip.visible)
            addOrders(1)
            poll()
            draw()
            compare(strip.itemAtIndex(0).presenter.so_id, served[0].so_id)
            compare(strip.itemAtIndex(0).mapToItem(strip, 0, 0).x, 0)
            shoot("strip-at-start")
            const tileWidth = strip.itemAtIndex(0).width
            strip.contentX = strip.originX + 1.5 * tileWidth
            draw()
            const before = {}
            for (let i = 0; i < strip.count; ++i) {
                const tile = strip.itemAtIndex(i)
                if (tile)
                    before[tile.presenter.so_id] = tile.mapToItem(strip, 0, 0).x
            }
            addOrders(3)
            poll()
            draw()
            for (const id in before) {
                let x = null
                for (let i = 0; i < strip.count; ++i) {
                    const t = strip.itemAtIndex(i)
                    if (t && t.presenter.so_id === id)
                        x = t.mapToItem(strip, 0, 0).x
                }
                if (before[id] + tileWidth > 0 && before[id] < strip.width)
                    verify(x !== null && Math.abs(x - before[id]) < 0.5, "tile " + id + " moved to " + x)
            }
            const pill = findChild(part(ordersView(), "ordersListMini"), "newOrdersPill")
            verify(pill.visible)
            compare(pill.text, "◀ 4 new orders")
            compare(part(part(ordersView(), "ordersListMini"), "orderCounts").text, "12 new · 0 in the kitchen")
            shoot("strip-scrolled")
        }

        // After a wheel scroll the first Down rings the first row that shows whole, and A
        // then accepts that order, the one staff see.
        function test_firstKeyAfterAWheelRingsARowInSight() {
            addOrders(10)
            signIn(sizes()[0])
            const view = list()
            TestDriver.keyClick(win.contentItem, Qt.Key_Down)
            compare(view.currentIndex, 0)
            verify(view.currentItem.activeFocus)
            mouseWheel(view, view.width / 2, view.height / 2, 0, -360)
            tryVerify(() => !view.moving)
            verify(!rowInSight(0), "the wheel scrolled the ring away")
            let first = -1
            for (let i = 0; i < view.count && first < 0; ++i) {
                if (rowInSight(i))
                    first = i
            }
            verify(first > 0)
            const contentY = view.contentY
            TestDriver.keyClick(win.contentItem, Qt.Key_Down)
            compare(view.currentIndex, first)
            compare(view.contentY, contentY)
            verify(view.currentItem.activeFocus)
            const id = view.currentItem.presenter.so_id
            shoot("ring-after-wheel")
            TestDriver.keyClick(win.contentItem, Qt.Key_A)
            TestDriver.advance(500)
            const puts = TestDriver.requests().filter(r => r.method === "PUT")
            compare(puts.length, 1)
            compare(puts[0].path, "/1.0/orders/accept/" + id)
        }

        // A notice that takes room above the list moves its rows: a tap that lands within the
        // pause after it does nothing; after the pause it acts.
        function test_noticeHoldsTapsBack_data() {
            return [
                { tag: "appears", show: true },
                { tag: "goes", show: false }
            ]
        }
        function test_noticeHoldsTapsBack(data) {
            addOrders(3)
            if (!data.show)
                TestDriver.postNotice("test-printer", "The docket printer is out of paper.", true, true)
            const view = signIn(sizes()[0])
            const entry = list().itemAtIndex(0)
            const yBefore = entry.mapToItem(null, 0, 0).y
            if (data.show)
                TestDriver.postNotice("test-printer", "The docket printer is out of paper.", true, false)
            else
                AppModel.statusArea.dismiss("test-printer")
            draw()
            verify(entry.mapToItem(null, 0, 0).y !== yBefore, "the notice moved the rows")
            shoot("notice-" + data.tag)
            mouseClick(part(entry, "acceptButton"))
            TestDriver.advance(500)
            compare(TestDriver.requests().filter(r => r.method === "PUT").length, 0)
            TestDriver.advance(part(view, "ordersList").settleMs)
            mouseClick(part(entry, "acceptButton"))
            TestDriver.advance(500)
            compare(TestDriver.requests().filter(r => r.method === "PUT").length, 1)
        }
    }
}
