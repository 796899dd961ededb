import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The desktop window worked by the keyboard alone: Tab reaches every control in reading
// order with a ring that shows; on the orders screen the arrows choose an order, Enter opens
// it, A accepts and R rejects it through the same pop-ups a tap opens, and Escape closes the
// pop-up on top.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: loginComponent; LoginView {} }
    Component { id: ordersComponent; OrdersView {} }

    TestCase {
        name: "Keyboard"
        when: windowShown

        function init() {
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
            root.forceActiveFocus()
        }
        function cleanup() {
            const view = navigator.currentItem
            if (view && view.orderChoices)
                view.orderChoices.end()
            if (view && view.detailsPopup)
                view.detailsPopup.close()
            tryCompare(navigator, "busy", false)
            navigator.clear(StackView.Immediate)
            Focus.forgetSnapshots()
            root.width = 1280
            root.height = 800
            TestDriver.reset()
        }

        function poll(list) {
            if (!TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0))
                TestDriver.advance(60000)
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload(list))
            TestDriver.respond("/vendors/wait-time", 200,
                               JSON.stringify({ waittime: TestDriver.settings().globalWaitTimeMins }))
        }
        function signIn(list) {
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            poll([])
            navigator.push(ordersComponent, {}, StackView.Immediate)
            const view = navigator.currentItem
            if (list)
                poll(list)
            waitForRendering(view)
            TestDriver.advance(findChild(view, "ordersList").settleMs)
            return view
        }
        function orders() {
            return [
                Fx.order("3003", "PENDING", 5, { customer_name: "Cy" }),
                Fx.order("3002", "PENDING", 40, { customer_name: "Ben" }),
                Fx.order("3001", "PENDING", 100, { customer_name: "Ann" })
            ]
        }
        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }
        function focused() { return root.Window.activeFocusItem }
        function puts() { return TestDriver.requests().filter(r => r.method === "PUT") }
        // The orders list with the keyboard in it, as Tab leaves it.
        function focusList(view) {
            const list = part(view, "itemList")
            list.forceActiveFocus(Qt.TabFocusReason)
            verify(list.activeFocus)
            return list
        }

        // Where an item sits for a reader: its top left corner on the page, as if every
        // scrolled area were scrolled to its start.
        function place(item) {
            const p = item.mapToItem(null, 0, 0)
            for (let it = item.parent; it; it = it.parent) {
                if (it.contentY !== undefined && it.flickableDirection !== undefined) {
                    p.x += it.contentX - it.originX
                    p.y += it.contentY - it.originY
                }
            }
            return p
        }
        // The next stop comes later in reading order: on the same line further right, further
        // down, or at the top of a column to the right.
        function readsAfter(a, b) {
            const pa = place(a), pb = place(b)
            if (Math.abs(pa.y - pb.y) < 8)
                return pb.x > pa.x
            if (pb.y > pa.y)
                return true
            return pb.x >= pa.x + a.width
        }
        // The round of stops from the one a reader meets first.
        function fromTheTop(stops) {
            let first = 0
            for (let i = 1; i < stops.length; ++i) {
                const p = place(stops[i]), q = place(stops[first])
                if (p.y < q.y - 8 || (Math.abs(p.y - q.y) < 8 && p.x < q.x))
                    first = i
            }
            return stops.slice(first).concat(stops.slice(0, first))
        }
        // The item that Tab stops at for `item`: itself or its nearest ancestor that Tab
        // reaches; in a list that the arrows go through, the list's current entry.
        function tabStopOf(item) {
            for (let it = item; it; it = it.parent) {
                if (it.activeFocusOnTab)
                    return it
                if (it.keyNavigationEnabled === true && it.currentItem !== undefined)
                    return it.currentItem
            }
            return null
        }

        // Goes round the Tab chain once from the first stop; returns the stops in order.
        function tabRound(key) {
            const stops = []
            keyClick(Qt.Key_Tab)
            const first = focused()
            verify(first && first !== root, "Tab reaches nothing")
            for (let i = 0; i < 200; ++i) {
                stops.push(focused())
                keyClick(key)
                if (focused() === first)
                    return stops
            }
            fail("the Tab chain does not come round")
        }

        // Whether all of the item shows in the flickable's view.
        function inView(item, form) {
            const at = item.mapToItem(form, 0, 0)
            return at.y >= 0 && at.y + item.height <= form.height
        }
        // The flickable a control scrolls in, if any.
        function scrollerOf(item) {
            for (let it = item.parent; it; it = it.parent) {
                if (it.contentItem !== undefined && it.contentY !== undefined && it.flicking !== undefined)
                    return it
            }
            return null
        }

        // Every control of a screen is reached by Tab, in reading order, Shift+Tab goes back
        // the same way, and each stop shows its focus.
        function checkScreen(what, screenRoot) {
            waitForRendering(root)
            const stops = tabRound(Qt.Key_Tab)
            const reached = stops.map(tabStopOf)
            for (const item of Focus.pressables(screenRoot)) {
                const stop = tabStopOf(item)
                verify(stop !== null && reached.indexOf(stop) >= 0,
                       what + ": Tab never reaches " + item + " " + item.objectName + " in "
                       + (item.parent ? item.parent.objectName : ""))
            }
            const read = fromTheTop(stops)
            for (let i = 1; i < read.length; ++i)
                verify(readsAfter(read[i - 1], read[i]),
                       what + ": " + read[i].objectName + " comes after " + read[i - 1].objectName)

            // Backwards from the first stop: the last one, then the others in reverse.
            const back = []
            for (let i = 0; i < stops.length; ++i) {
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                back.push(focused())
            }
            compare(back.map(s => s.objectName), stops.slice().reverse().map(s => s.objectName),
                    what + ": Shift+Tab")

            // Each stop looks different with the focus on it than with the focus on the next.
            // The next stop may scroll the form a long way (from the foot of one column to
            // the head of the other): a stop scrolled out of full view is compared where it
            // stood, the form scrolled back for the picture.
            for (let i = 0; i < stops.length; ++i) {
                compare(focused(), stops[i])
                const on = Focus.snapshot(root)
                const form = scrollerOf(stops[i])
                const stood = form ? form.contentY : 0
                keyClick(Qt.Key_Tab)
                const moved = form ? form.contentY : 0
                const away = form && !inView(stops[i], form)
                if (away)
                    form.contentY = stood
                const off = Focus.snapshot(root)
                const shown = Focus.differsAround(on, off, stops[i])
                if (away)
                    form.contentY = moved
                verify(shown,
                       what + ": no visible focus on " + stops[i].objectName + " in " + (stops[i].parent ? stops[i].parent.objectName : ""))
            }
            return stops
        }

        function test_tabReachesEveryControl_data() {
            return [
                { tag: "tablet", version: "LNX 6.4.2", width: 1280, height: 800 },
                { tag: "phone", version: "AND 6.4.2", width: 360, height: 740 }
            ]
        }
        function test_tabReachesEveryControl(data) {
            root.width = data.width
            root.height = data.height
            TestDriver.setDevice(data.version, data.width, data.height)
            navigator.push(loginComponent, {}, StackView.Immediate)
            checkScreen("login screen", navigator.currentItem)
            navigator.clear(StackView.Immediate)
            root.forceActiveFocus()

            const view = signIn(orders())
            const stops = checkScreen("orders screen", view)
            // The list is one stop, its current entry; that entry's buttons follow it.
            const list = part(view, "itemList")
            const atList = stops.indexOf(list.currentItem)
            verify(atList >= 0, "Tab does not reach the list")
            compare(stops[atList + 1], part(list.currentItem, "acceptButton"))
            compare(stops[atList + 2], part(list.currentItem, "rejectButton"))

            for (const screen of ["SettingsView.qml", "ReportsView.qml"]) {
                root.forceActiveFocus()
                view.pushScreen(screen)
                tryCompare(navigator, "busy", false)
                checkScreen(screen, navigator.currentItem)
                navigator.pop(StackView.Immediate)
            }
        }

        // Inside a pop-up, Tab goes round the pop-up's own controls.
        function test_tabInPopups_data() {
            return [
                { tag: "details", open: view => { view.openDetailsPopup(AppModel.ordersListPresenter.getPresenterForOrderId("3002")); return view.detailsPopup } },
                { tag: "accept time", open: view => view.orderChoices.askAcceptTime(AppModel.ordersListPresenter.getPresenterForOrderId("3002")) },
                { tag: "reject reason", open: view => view.orderChoices.askRejectReason(AppModel.ordersListPresenter.getPresenterForOrderId("3002")) },
                { tag: "support", open: view => view.openSupport() },
                { tag: "sign-out confirmation", open: view => { view.logout(); return view.confirmPopup } }
            ]
        }
        function test_tabInPopups(data) {
            TestDriver.settings().rejectReasons = ["Sold out", "Too busy"]
            TestDriver.saveSettings()
            const view = signIn(orders())
            const popup = data.open(view)
            tryCompare(popup, "opened", true)
            const nav = findChild(popup.contentItem, "detailsNavigator")
            if (nav)
                tryCompare(nav, "busy", false)
            const stops = checkScreen(data.tag, popup.contentItem)
            for (const stop of stops) {
                let inside = false
                for (let it = stop; it && !inside; it = it.parent)
                    inside = it === popup.contentItem
                verify(inside, data.tag + ": Tab leaves the pop-up for " + stop.objectName)
            }
            popup.close()
            tryVerify(() => popup.visible !== true)
        }

        // Up and Down move the keyboard's choice, not the selection; Enter opens the details
        // of the chosen order as a tap does.
        function test_arrowsAndEnter() {
            TestDriver.settings().popupOnNewOrderMode = 1
            const view = signIn(orders())
            const list = focusList(view)
            compare(list.currentItem.presenter.so_id, "3003")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(list.currentItem.presenter.so_id, "3001")
            verify(list.currentItem.activeFocus)
            verify(part(list.currentItem, "entryFocusRing").visible)
            keyClick(Qt.Key_Up)
            compare(list.currentItem.presenter.so_id, "3002")
            verify(AppModel.ordersListPresenter.selectedOrder === null
                   || AppModel.ordersListPresenter.selectedOrder.so_id !== "3002")
            verify(!view.detailsPopup)

            keyClick(Qt.Key_Return)
            tryVerify(() => view.detailsPopup && view.detailsPopup.opened)
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "3002")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !view.detailsPopup)
            // Back in the list, on the same order.
            verify(list.currentItem.activeFocus)
            compare(list.currentItem.presenter.so_id, "3002")
        }

        // Right after sign-in nothing has the keyboard's ring yet: the first list key puts it
        // on the newest order and does nothing else, the next ones act as usual.
        function test_firstListKeyOnlyChoosesTheNewestOrder_data() {
            return [
                { tag: "Down", key: Qt.Key_Down },
                { tag: "Up", key: Qt.Key_Up },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "A", key: Qt.Key_A },
                { tag: "R", key: Qt.Key_R }
            ]
        }
        function test_firstListKeyOnlyChoosesTheNewestOrder(data) {
            TestDriver.settings().popupOnNewOrderMode = 1
            const view = signIn(orders())
            const list = part(view, "itemList")
            verify(!list.activeFocus)
            keyClick(data.key)
            verify(list.currentItem.activeFocus)
            compare(list.currentItem.presenter.so_id, "3003")
            verify(part(list.currentItem, "entryFocusRing").visible)
            compare(puts().length, 0)
            verify(!view.detailsPopup)
            verify(!view.orderChoices.open)
            keyClick(Qt.Key_Down)
            compare(list.currentItem.presenter.so_id, "3002")
        }

        // A choice stays on its order when a new order comes in above it.
        function test_choiceFollowsItsOrderWhenTheListGrows() {
            const view = signIn(orders())
            const list = focusList(view)
            keyClick(Qt.Key_Down)
            compare(list.currentItem.presenter.so_id, "3002")
            poll([Fx.order("3004", "PENDING", 1)].concat(orders()))
            compare(list.count, 4)
            compare(list.currentItem.presenter.so_id, "3002")
        }

        function test_acceptAndReject_data() {
            return [
                { tag: "A with the global time", key: Qt.Key_A, accept: 1, wait: 15,
                  path: "/1.0/orders/accept/3002", body: { eta: 15 } },
                { tag: "A, then Enter in the time pop-up", key: Qt.Key_A, accept: 2, wait: 15,
                  popup: "acceptWithTimePopup", then: [Qt.Key_Return],
                  path: "/1.0/orders/accept/3002", body: { eta: 15 } },
                { tag: "A, then Down and Enter in the time pop-up", key: Qt.Key_A, accept: 2, wait: 15,
                  popup: "acceptWithTimePopup", then: [Qt.Key_Down, Qt.Key_Enter],
                  path: "/1.0/orders/accept/3002", body: { eta: 0 } },
                { tag: "R without a reason", key: Qt.Key_R, reject: 0,
                  path: "/1.0/orders/reject/3002", body: {} },
                { tag: "R, then a reason", key: Qt.Key_R, reject: 1,
                  popup: "rejectWithReasonPopup", then: [Qt.Key_Down, Qt.Key_Return],
                  path: "/1.0/orders/reject/3002", body: { reason: "Too busy" } }
            ]
        }
        function test_acceptAndReject(data) {
            const s = TestDriver.settings()
            if (data.accept !== undefined) s.popupOnAcceptOrderMode = data.accept
            if (data.reject !== undefined) s.popupOnRejectOrderMode = data.reject
            if (data.wait !== undefined) s.globalWaitTimeMins = data.wait
            s.rejectReasons = ["Sold out", "Too busy"]
            TestDriver.saveSettings()
            const view = signIn(orders())
            const list = focusList(view)
            keyClick(Qt.Key_Down)
            keyClick(data.key)
            if (data.popup) {
                tryVerify(() => view.orderChoices.popup && view.orderChoices.popup.opened)
                compare(view.orderChoices.popup.objectName, data.popup)
                for (const key of data.then)
                    keyClick(key)
                verify(!view.orderChoices.open)
            }
            TestDriver.advance(500)
            const sent = puts()
            compare(sent.length, 1)
            compare(sent[0].path, data.path)
            compare(JSON.parse(sent[0].body), data.body)
            // The keyboard is back in the list, ready for the next order.
            verify(list.activeFocus)
            verify(part(list.currentItem, "spinner").visible || data.key === Qt.Key_R)
        }

        // A and R act only on an order that shows the button, and never with Ctrl or Alt.
        function test_keysThatDoNothing_data() {
            return [
                { tag: "A on an accepted order", status: "ACCEPTED", key: Qt.Key_A },
                { tag: "R on a top-up", status: "TOPUP-PENDING", key: Qt.Key_R },
                { tag: "Ctrl+A", status: "PENDING", key: Qt.Key_A, modifiers: Qt.ControlModifier },
                { tag: "Alt+R", status: "PENDING", key: Qt.Key_R, modifiers: Qt.AltModifier }
            ]
        }
        function test_keysThatDoNothing(data) {
            TestDriver.settings().popupOnAcceptOrderMode = 0
            TestDriver.settings().popupOnRejectOrderMode = 0
            const view = signIn([Fx.order("3001", data.status, 5)])
            focusList(view)
            keyClick(data.key, data.modifiers || Qt.NoModifier)
            TestDriver.advance(500)
            compare(puts().length, 0)
            verify(!view.orderChoices.open)
        }

        // Escape closes the pop-up on top, and only that one.
        function test_escapeClosesTheTopPopup() {
            TestDriver.settings().popupOnNewOrderMode = 1
            TestDriver.settings().popupOnAcceptOrderMode = 2
            const view = signIn(orders())
            focusList(view)
            keyClick(Qt.Key_Return)
            tryVerify(() => view.detailsPopup && view.detailsPopup.opened)
            tryCompare(part(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
            view.orderChoices.askAcceptTime(AppModel.ordersListPresenter.getPresenterForOrderId("3003"))
            tryVerify(() => view.orderChoices.popup && view.orderChoices.popup.opened)
            keyClick(Qt.Key_Escape)
            verify(!view.orderChoices.open)
            verify(view.detailsPopup && view.detailsPopup.opened)
            compare(puts().length, 0)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !view.detailsPopup)
        }

        function test_escapeClosesEachPopup_data() {
            return [
                { tag: "support", open: view => view.openSupport() },
                { tag: "menu", open: view => view.openMenu() },
                { tag: "sign-out confirmation", open: view => { view.logout(); return view.confirmPopup } }
            ]
        }
        function test_escapeClosesEachPopup(data) {
            const view = signIn(orders())
            focusList(view)
            const popup = data.open(view)
            tryCompare(popup, "opened", true)
            keyClick(Qt.Key_Escape)
            // Closed, and gone once closed.
            tryVerify(() => popup.visible !== true)
            verify(AppModel.appController.loggedIn)
        }

        // The support pop-up lists the keys.
        function test_supportListsTheShortcuts() {
            const view = signIn(orders())
            const support = view.openSupport()
            tryCompare(support, "opened", true)
            mouseClick(part(support.contentItem, "shortcutsToggle"))
            const list = part(support.contentItem, "shortcutList")
            tryVerify(() => list.visible)
            const keys = list.shortcuts.map(s => s.keys)
            compare(keys, ["Tab, Shift+Tab", "Up, Down", "Enter", "A", "R", "Escape"])
            support.close()
        }
    }
}
