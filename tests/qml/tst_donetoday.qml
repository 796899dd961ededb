import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// Done today in the real application window with the real controller and queue: finished
// orders leave the live list after the grace period and are found here by number and by name,
// with the day's counts and a read-only details pop-up. Pictured as "donetoday-<size>" and
// "de-donetoday-<size>" in the folder TestDriver.screenshotDir() names.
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
        name: "DoneToday"
        when: windowShown

        property var win: null

        function init() {
            TestDriver.reset()
        }
        function cleanup() {
            win = null
            Language.use("en")
            TestDriver.reset()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }
        function navigator() { return findChild(win.contentItem, "navigator") }
        function current() { return navigator().currentItem }

        function poll(orders) {
            for (let i = 0; i < 6 && !TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0); ++i)
                TestDriver.advance(10000)
            verify(TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload(orders)) > 0, "no poll went out")
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 10 }))
        }

        function signIn(size) {
            TestDriver.setDevice(size.version, size.width, size.height)
            const s = TestDriver.settings()
            s.popupOnNewOrderMode = 0
            s.popupOnAcceptOrderMode = 0
            s.doneGraceMinutes = 1
            TestDriver.saveSettings()
            win = createTemporaryObject(mainComponent, root, { width: size.width, height: size.height })
            verify(win)
            tryCompare(win, "visible", true)
            const login = current()
            part(login, "emailTxt").text = "cafe@example.com"
            part(login, "passwordTxt").text = "pw"
            mouseClick(part(login, "loginBtn"))
            poll([])
            tryVerify(() => current().objectName === "ordersView" && !navigator().busy, 3000, "the orders screen opens")
            return current()
        }

        // A morning's orders: one readied here, one rejected, one that timed out, a top-up whose
        // cash came, and one still with the kitchen (the one selected, which stays).
        function finishOrders() {
            const queue = AppModel.ordersListPresenter
            const open = [
                Fx.order("100137", "PENDING", 20, { customer_name: "Leo Park" }),
                Fx.order("100142", "PENDING", 15, { customer_name: "Ann Berg" }),
                Fx.order("100150", "PENDING", 10, { customer_name: "Ava Chen" }),
                Fx.order("100160", "TOPUP-PENDING", 8, { customer_name: "Dan Wu",
                    items: [{ soi_id: "t1", product: "", options: "20.00" }] }),
                Fx.order("100170", "ACCEPTED", 5, { customer_name: "Eve Singh" })
            ]
            poll(open)
            TestDriver.advance(12000)
            queue.getPresenterForOrderId("100137").sendOrderAccept(0)
            TestDriver.answerAction("100137", "SUCCESS")
            queue.getPresenterForOrderId("100137").sendOrderReady()
            TestDriver.answerAction("100137", "SUCCESS")
            queue.getPresenterForOrderId("100142").sendOrderReject("")
            TestDriver.answerAction("100142", "SUCCESS")
            queue.selectedId = "100170"
            poll([
                Fx.order("100137", "READY", 40, { customer_name: "Leo Park" }),
                Fx.order("100142", "REJECTED-VENDOR", 35, { customer_name: "Ann Berg" }),
                Fx.order("100150", "REJECTED-TIMEOUT", 30, { customer_name: "Ava Chen" }),
                Fx.order("100160", "PAYMENT-RECEIVED", 28, { customer_name: "Dan Wu",
                    items: [{ soi_id: "t1", product: "", options: "20.00" }] }),
                Fx.order("100170", "ACCEPTED", 25, { customer_name: "Eve Singh" })
            ])
            compare(queue.liveOrderCount, 5)
            TestDriver.advance(61000)
            compare(queue.liveOrderCount, 1)
        }

        // Scrolled to the end of a long list, orders that leave it for Done today leave no
        // blank where they stood: the list comes back to its end.
        function test_listAtItsEndStaysFullAsOrdersLeave() {
            signIn({ version: "tablet", width: 1280, height: 800 })
            const orders = []
            for (let i = 0; i < 12; ++i)
                orders.push(Fx.order(String(100200 + i), "PENDING", 40 - i))
            poll(orders)
            const list = findChild(current(), "itemList")
            verify(list)
            list.positionViewAtEnd()
            waitForRendering(list)
            TestDriver.advance(12000)
            // The two just above the oldest time out, under the row at the top of the view;
            // in a minute they leave.
            poll(orders.map((o, i) => i >= 1 && i <= 2 ? Fx.order(o.so_id, "REJECTED-TIMEOUT", 50 - i) : o))
            TestDriver.advance(61000)
            compare(AppModel.ordersListPresenter.liveOrderCount, 10)
            waitForRendering(list)
            const end = list.originY + list.contentHeight - list.height
            verify(list.contentY <= end + 0.5, "the list stands " + (list.contentY - end) + " past its end")
            const last = list.itemAtIndex(list.count - 1)
            verify(last && last.y + last.height >= list.contentY + list.height - 0.5, "a blank below the last row")
        }

        // On a tablet by the top bar's button, which counts the day; on a phone by the menu.
        function openDoneToday(view, phone) {
            if (phone) {
                const menu = part(view, "topBar").openMenu()
                verify(menu)
                tryCompare(menu, "opened", true)
                verify(!findChild(view, "doneTodayBtn").visible)
                mouseClick(part(menu.contentItem, "doneTodayEntry"))
            } else {
                const button = part(view, "doneTodayBtn")
                tryCompare(button, "text", "Done today: 4")
                mouseClick(button)
            }
            tryVerify(() => current().objectName === "doneTodayView" && !navigator().busy, 3000)
            return current()
        }

        function rows(view) {
            const list = part(view, "doneList")
            const shown = []
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item)
                    shown.push(item.number)
            }
            return shown
        }

        function type(field, text) {
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            for (const c of text)
                keyClick(c)
        }

        function shoot(name) {
            const path = TestDriver.screenshotDir() + "/" + name + ".png"
            grabImage(win.contentItem).save(path)
        }

        function test_doneToday_data() {
            return [
                { tag: "tablet", version: "LNX 6.4.2", width: 1280, height: 800 },
                { tag: "phone", version: "AND 6.4.2", width: 360, height: 740 }
            ]
        }
        function test_doneToday(data) {
            const orders = signIn(data)
            finishOrders()
            const view = openDoneToday(orders, data.tag === "phone")
            // The last finished first: Leo and Ann were answered here before the others ended.
            compare(rows(view), ["160", "150", "142", "137"])
            compare(part(view, "acceptedFigure").value, "1")
            compare(part(view, "rejectedFigure").value, "1")
            compare(part(view, "expiredFigure").value, "1")
            compare(part(view, "cashFigure").value, "1")
            compare(part(view, "lateFigure").value, "0")
            // Leo was answered 32 s after he ordered, Ann 27 s: one of the three that waited for
            // staff within 30 s, the expired one counting against it.
            compare(part(view, "medianFigure").value, "29 s")
            compare(part(view, "inTimeFigure").value, "33%")
            verify(part(view, "acceptedFigure").Accessible.name.indexOf("Accepted: 1") === 0)
            shoot("donetoday-" + data.tag)

            const search = part(view, "searchField")
            type(search, "137")
            tryCompare(part(view, "doneList"), "count", 1)
            compare(rows(view), ["137"])
            type(search, "ann")
            tryCompare(part(view, "doneList"), "count", 1)
            compare(rows(view), ["142"])
            type(search, "zz")
            tryCompare(part(view, "doneList"), "count", 0)
            verify(part(view, "emptyText").visible)
            type(search, "")
            tryCompare(part(view, "doneList"), "count", 4)

            const list = part(view, "doneList")
            const leo = findChild(list, "doneRow_137")
            verify(leo)
            mouseClick(findChild(leo, "doneRowButton"))
            const details = view.details
            verify(details)
            tryCompare(details, "opened", true)
            compare(part(details.contentItem, "detailsTitle").text, "Order 137")
            compare(part(details.contentItem, "detailsCustomer").text, "Customer: Leo Park")
            compare(part(details.contentItem, "detailsStatus").text, "Status: Ready")
            verify(part(details.contentItem, "detailsItems").text.indexOf("Flat white") > 0)
            verify(part(details.contentItem, "detailsAnswered").visible)
            shoot("donetoday-details-" + data.tag)
            mouseClick(part(details.contentItem, "detailsClose"))
            tryCompare(view, "details", null)

            // The same screen in German.
            Language.use("de")
            waitForRendering(win.contentItem)
            compare(part(view, "title").text, "Heute erledigt")
            compare(findChild(part(view, "doneList"), "doneRow_137").statusText, "Fertig")
            compare(part(view, "inTimeFigure").value, "33 %")
            compare(part(view, "inTimeFigure").label, "Innerhalb von 30 s beantwortet")
            shoot("de-donetoday-" + data.tag)
            part(view, "backButton").clicked()
            tryVerify(() => current().objectName === "ordersView" && !navigator().busy, 3000)
        }
    }
}
