import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The orders screen signed in through the real controller, with the service scripted:
// wait time, connection states, the window, the details pop-up and sign-out.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: ordersComponent; OrdersView {} }

    TestCase {
        name: "OrdersView"
        when: windowShown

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

        // Signs in with the given orders in the first answer and opens the orders screen.
        function signIn(orders) {
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            compare(TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([])), 1)
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: TestDriver.settings().globalWaitTimeMins }))
            verify(AppModel.appController.loggedIn)
            navigator.push(ordersComponent, {}, StackView.Immediate)
            const view = navigator.currentItem
            compare(view.objectName, "ordersView")
            if (orders)
                poll(orders)
            waitForRendering(view)
            // The rows that came with the sign-in have settled (the alert's notice moved them).
            TestDriver.advance(part(view, "ordersList").settleMs)
            return view
        }
        // Answers the next orders poll (the one under way, or the next tick's).
        function poll(orders) {
            if (!TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0))
                TestDriver.advance(60000)
            compare(TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload(orders)), 1)
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: TestDriver.settings().globalWaitTimeMins }))
        }
        function loseConnection() {
            TestDriver.setNetworkDown(true)
            for (let i = 0; i < 6; ++i)
                TestDriver.advance(60000)
            TestDriver.advance(0)
        }
        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }
        function entry(view, id) {
            waitForRendering(view)
            return part(part(view, "ordersList"), "orderEntry_" + id)
        }
        // The details navigator has finished its slide and laid out the view.
        function settle(nav) {
            tryCompare(nav, "busy", false)
            waitForRendering(nav.currentItem)
            TestDriver.advance(nav.currentItem.settleMs)
        }
        function puts() {
            return TestDriver.requests().filter(r => r.method === "PUT")
        }

        function test_waitTimeLabel_data() {
            return [
                { tag: "ASAP", mins: 0, text: "Wait Time: ASAP" },
                { tag: "one", mins: 1, text: "Wait Time: 1 min." },
                { tag: "twelve", mins: 12, text: "Wait Time: 12 mins." }
            ]
        }
        function test_waitTimeLabel(data) {
            TestDriver.settings().globalWaitTimeMins = data.mins
            const view = signIn()
            compare(part(view, "globalWaitTimeLabel").text, data.text)
            compare(part(view, "estimatedWaitTimeSlider").value, data.mins)
        }

        // On a fresh install the first wait-time answer can come in before the orders
        // screen exists; the screen shows it all the same, and sends nothing back.
        function test_waitTimeAnsweredBeforeTheScreenOpenedIsShown() {
            TestDriver.settings().globalWaitTimeMins = 0
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 25 }))
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([]))
            navigator.push(ordersComponent, {}, StackView.Immediate)
            const view = navigator.currentItem
            compare(part(view, "globalWaitTimeLabel").text, "Wait Time: 25 mins.")
            compare(TestDriver.settings().globalWaitTimeMins, 25)
            compare(TestDriver.requests().filter(r => r.method === "POST").length, 0)
        }

        function test_waitTimeFromServiceIsTakenOverWithoutSendingBack_data() {
            return [
                { tag: "value", body: { waittime: 25 }, mins: 25, text: "Wait Time: 25 mins." },
                { tag: "missing", body: { other: 3 }, mins: 0, text: "Wait Time: ASAP" },
                { tag: "not a number", body: { waittime: "soon" }, mins: 0, text: "Wait Time: ASAP" }
            ]
        }
        function test_waitTimeFromServiceIsTakenOverWithoutSendingBack(data) {
            TestDriver.settings().globalWaitTimeMins = 10
            const view = signIn()
            if (!TestDriver.openRequests().some(r => r.path.indexOf("/vendors/wait-time") >= 0))
                TestDriver.advance(60000)
            compare(TestDriver.respond("/vendors/wait-time", 200, JSON.stringify(data.body)), 1)
            compare(part(view, "estimatedWaitTimeSlider").value, data.mins)
            compare(TestDriver.settings().globalWaitTimeMins, data.mins)
            compare(part(view, "globalWaitTimeLabel").text, data.text)
            compare(TestDriver.requests().filter(r => r.method === "POST").length, 0)
        }

        function test_releasingTheSliderSendsTheWaitTime() {
            const view = signIn()
            const slider = part(view, "estimatedWaitTimeSlider")
            const x = slider.leftPadding + slider.availableWidth * 0.5
            mousePress(slider, x, slider.height / 2)
            mouseMove(slider, x, slider.height / 2)
            verify(part(slider, "sliderValueBubble").visible)
            mouseRelease(slider, x, slider.height / 2)
            compare(TestDriver.settings().globalWaitTimeMins, 30)
            compare(part(view, "globalWaitTimeLabel").text, "Wait Time: 30 mins.")
            const posts = TestDriver.requests().filter(r => r.method === "POST")
            compare(posts.length, 1)
            compare(JSON.parse(posts[0].body), { time: 30 })
        }

        function test_noWaitTimeControlWhenAcceptCarriesNoTime() {
            TestDriver.settings().popupOnAcceptOrderMode = 0
            const view = signIn()
            verify(!part(view, "slider1").visible)
            verify(!part(view, "slider2").visible)
        }

        function test_connectionLostAndFound() {
            const view = signIn()
            verify(!part(view, "titleBar").visible)
            loseConnection()
            verify(part(view, "titleBar").visible)
            compare(part(view, "titleText").text, "Unable to connect to Corvella.  Please check your internet connection.")
            verify(!part(view, "reportsBtn").enabled)
            verify(!part(view, "settingsBtn").enabled)
            verify(!part(view, "dashboardBtn").enabled)
            verify(part(view, "logoutBtn").enabled)
            compare(String(view.fadeColor), "#ffaea8")
            compare(String(part(view, "ordersList").bgColor), "#ffaea8")
            compare(view.fadeOpacity, 1)

            TestDriver.setNetworkDown(false)
            poll([])
            verify(!part(view, "titleBar").visible)
            verify(!part(view, "statusLabel").visible)
            verify(part(view, "reportsBtn").enabled)
            compare(String(view.fadeColor), "#ffffff")
            // The fade runs ten ticks of 50 ms on the scheduler.
            compare(view.fadeOpacity, 0)
            TestDriver.advance(250)
            compare(view.fadeOpacity, 0.5)
            compare(part(view, "ordersList").bgOpacity, 0.5)
            TestDriver.advance(250)
            compare(view.fadeOpacity, 1)
        }

        function test_refusedAfterSignInShowsLostStateAndKeepsPolling() {
            const view = signIn()
            if (!TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0))
                TestDriver.advance(60000)
            TestDriver.respond("/orders/menu", 401, "{}")
            verify(part(view, "titleBar").visible)
            verify(part(view, "statusLabel").visible)
            verify(part(view, "statusLabel").text.indexOf("refused") >= 0)
            compare(String(view.fadeColor), "#ffaea8")
            const before = TestDriver.requests().length
            TestDriver.advance(60000)
            verify(TestDriver.requests().length > before)
        }

        function test_newOrdersBringTheWindowForward_data() {
            return [
                { tag: "setting on", front: true, desktop: true, fronts: 1 },
                { tag: "setting off", front: false, desktop: true, fronts: 0 },
                { tag: "no desktop window", front: true, desktop: false, fronts: 0 }
            ]
        }
        function test_newOrdersBringTheWindowForward(data) {
            TestDriver.settings().bringToFrontOnNewOrders = data.front
            TestDriver.setDesktopWindow(data.desktop)
            signIn([Fx.order("1001", "PENDING", 1)])
            compare(TestDriver.windowFronts, data.fronts)
            compare(TestDriver.windowKeptInFront, data.fronts > 0)
        }

        function test_sendToBackWhenTheLastNewOrderIsAnswered_data() {
            return [
                { tag: "last of one", orders: ["2001"], setting: true, backs: 1 },
                { tag: "one of two", orders: ["2001", "2002"], setting: true, backs: 0 },
                { tag: "setting off", orders: ["2001"], setting: false, backs: 0 }
            ]
        }
        function test_sendToBackWhenTheLastNewOrderIsAnswered(data) {
            const s = TestDriver.settings()
            s.sendToBackOnOrderAcceptReject = data.setting
            s.popupOnAcceptOrderMode = 0
            const view = signIn(data.orders.map(id => Fx.order(id, "PENDING", 1)))
            mouseClick(part(entry(view, "2001"), "acceptButton"))
            compare(TestDriver.windowBacks, data.backs)
            compare(TestDriver.windowMinimised, data.backs > 0)
        }

        // Accept and reject reach the service as the action queue's PUTs.
        function test_actionsGoOutAsTheyWereChosen_data() {
            return [
                { tag: "accept mode 1", button: "acceptButton", accept: 1, wait: 15, path: "/orders/accept/3001", body: { eta: 15 } },
                { tag: "accept mode 0", button: "acceptButton", accept: 0, wait: 15, path: "/orders/accept/3001", body: { eta: 0 } },
                { tag: "reject mode 0", button: "rejectButton", reject: 0, path: "/orders/reject/3001", body: {} }
            ]
        }
        function test_actionsGoOutAsTheyWereChosen(data) {
            const s = TestDriver.settings()
            if (data.accept !== undefined) s.popupOnAcceptOrderMode = data.accept
            if (data.reject !== undefined) s.popupOnRejectOrderMode = data.reject
            if (data.wait !== undefined) s.globalWaitTimeMins = data.wait
            const view = signIn([Fx.order("3001", "PENDING", 1)])
            mouseClick(part(entry(view, "3001"), data.button))
            TestDriver.advance(500)
            const sent = puts()
            compare(sent.length, 1)
            compare(sent[0].path, "/1.0" + data.path)
            compare(JSON.parse(sent[0].body), data.body)
        }

        // A new order pushes the rows down just as staff tap: the tap was aimed at the order
        // that stood there before, so it does nothing until the rows have been still.
        function test_tapRightAfterTheRowsMovedIsNotActedOn() {
            TestDriver.settings().popupOnAcceptOrderMode = 0
            const view = signIn([Fx.order("3001", "PENDING", 20)])
            poll([Fx.order("3001", "PENDING", 20), Fx.order("3002", "PENDING", 1)])
            const list = part(view, "ordersList")
            verify(!list.rowsSettled)
            mouseClick(part(entry(view, "3002"), "acceptButton"))
            TestDriver.advance(500)
            compare(puts().length, 0)
            TestDriver.advance(100)
            verify(list.rowsSettled)
            mouseClick(part(entry(view, "3002"), "acceptButton"))
            TestDriver.advance(500)
            compare(puts().length, 1)
            compare(puts()[0].path, "/1.0/orders/accept/3002")
        }

        function test_answeredLastOrderEndsKeepingInFront() {
            const s = TestDriver.settings()
            s.popupOnAcceptOrderMode = 0
            s.sendToBackOnOrderAcceptReject = false
            const view = signIn([Fx.order("3101", "PENDING", 1)])
            verify(TestDriver.windowKeptInFront)
            mouseClick(part(entry(view, "3101"), "acceptButton"))
            TestDriver.advance(500)
            TestDriver.respond("/orders/accept/", 200, JSON.stringify({ status: "SUCCESS", so_id: "3101" }))
            verify(!TestDriver.windowKeptInFront)
            compare(TestDriver.windowBacks, 0)
        }

        function test_detailsPopupByMode_data() {
            return [
                { tag: "mode 0", mode: 0, onNew: false, onTap: false },
                { tag: "mode 1", mode: 1, onNew: false, onTap: true },
                { tag: "mode 2", mode: 2, onNew: true, onTap: true }
            ]
        }
        function test_detailsPopupByMode(data) {
            TestDriver.settings().popupOnNewOrderMode = data.mode
            const view = signIn([Fx.order("4001", "PENDING", 1)])
            compare(view.detailsPopup !== null, data.onNew)
            if (view.detailsPopup)
                view.detailsPopup.close()
            compare(view.detailsPopup, null)
            mouseClick(entry(view, "4001"), 20, 20)
            compare(view.detailsPopup !== null, data.onTap)
        }

        function test_newOrderOpensTheDetailsOnceForTheSameOrder() {
            TestDriver.settings().popupOnNewOrderMode = 2
            const view = signIn([Fx.order("5001", "PENDING", 1)])
            verify(view.detailsPopup)
            const first = view.detailsPopup
            poll([Fx.order("5001", "PENDING", 1)])
            compare(view.detailsPopup, first)
            first.close()
            poll([Fx.order("5001", "PENDING", 1)])
            compare(view.detailsPopup, null)
            poll([Fx.order("5002", "PENDING", 1)])
            verify(view.detailsPopup)
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "5002")
        }

        function test_detailsStepThroughTheQueue() {
            TestDriver.settings().popupOnNewOrderMode = 1
            const view = signIn([Fx.order("6001", "PENDING", 30), Fx.order("6002", "PENDING", 20), Fx.order("6003", "PENDING", 10)])
            mouseClick(entry(view, "6003"), 20, 20)
            const popup = view.detailsPopup
            verify(popup)
            tryCompare(popup, "opened", true)
            const position = part(popup.contentItem, "positionLabel")
            const next = part(popup.contentItem, "navNextBtn")
            const back = part(popup.contentItem, "navBackBtn")
            compare(position.text, "1/3")
            verify(!next.enabled)
            verify(back.enabled)
            mouseClick(back)
            compare(position.text, "2/3")
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "6002")
            popup.swipe(1)
            compare(position.text, "3/3")
            verify(!back.enabled)
            verify(next.enabled)
            popup.swipe(-1)
            compare(position.text, "2/3")
            tryCompare(part(popup.contentItem, "detailsNavigator"), "busy", false)
            compare(part(part(popup.contentItem, "detailsNavigator").currentItem, "orderIdLabel").text, "Order 002")

            // A newer order arriving while the pop-up is open shifts the shown one back a place.
            poll([Fx.order("6001", "PENDING", 30), Fx.order("6002", "PENDING", 20), Fx.order("6003", "PENDING", 10),
                  Fx.order("6004", "PENDING", 1)])
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "6002")
            compare(position.text, "3/4")
            verify(next.enabled)
            verify(back.enabled)
        }

        function test_detailsMoveToTheOldestNewOrderAfterSuccess() {
            const s = TestDriver.settings()
            s.popupOnNewOrderMode = 1
            s.popupOnAcceptOrderMode = 0
            const view = signIn([Fx.order("7001", "PENDING", 30), Fx.order("7002", "PENDING", 20), Fx.order("7003", "PENDING", 10)])
            mouseClick(entry(view, "7002"), 20, 20)
            const popup = view.detailsPopup
            tryCompare(popup, "opened", true)
            const nav = part(popup.contentItem, "detailsNavigator")
            settle(nav)
            mouseClick(part(nav.currentItem, "acceptBtn"))
            TestDriver.answerAction("7002", "SUCCESS")
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "7001")
            compare(part(popup.contentItem, "positionLabel").text, "3/3")
            settle(nav)
            mouseClick(part(nav.currentItem, "acceptBtn"))
            TestDriver.answerAction("7001", "SUCCESS")
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "7003")
            compare(part(popup.contentItem, "positionLabel").text, "1/3")
            // With no new order left, it stays on the accepted one, without buttons.
            settle(nav)
            mouseClick(part(nav.currentItem, "acceptBtn"))
            TestDriver.answerAction("7003", "SUCCESS")
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "7003")
            verify(!part(nav.currentItem, "acceptBtn").visible)
            verify(!part(nav.currentItem, "rejectBtn").visible)
        }

        function test_signOutWithNothingPendingReturnsToLogin() {
            const s = TestDriver.settings()
            s.doAutoSignIn = true
            const view = signIn()
            mouseClick(part(view, "logoutBtn"))
            tryCompare(navigator, "busy", false)
            compare(navigator.currentItem.objectName, "loginView")
            compare(s.doAutoSignIn, false)
            verify(!AppModel.appController.loggedIn)
        }

        function test_signOutAsksWhileActionsWait() {
            TestDriver.settings().popupOnAcceptOrderMode = 0
            const view = signIn([Fx.order("8001", "PENDING", 1)])
            mouseClick(part(entry(view, "8001"), "acceptButton"))
            compare(AppModel.appController.pendingActionCount, 1)
            mouseClick(part(view, "logoutBtn"))
            const confirm = view.confirmPopup
            verify(confirm)
            tryCompare(confirm, "opened", true)
            waitForRendering(confirm.contentItem)
            verify(part(confirm.contentItem, "logoutConfirmText").text.indexOf("1 order action has not reached") === 0)
            mouseClick(part(confirm.contentItem, "stayBtn"))
            compare(navigator.currentItem, view)
            verify(AppModel.appController.loggedIn)

            view.logout()
            tryCompare(view.confirmPopup, "opened", true)
            waitForRendering(view.confirmPopup.contentItem)
            mouseClick(part(view.confirmPopup.contentItem, "confirmLogoutBtn"))
            tryCompare(navigator, "busy", false)
            compare(navigator.currentItem.objectName, "loginView")
            verify(!AppModel.appController.loggedIn)
        }

        // --- Choice pop-ups under a steady stream of orders -------------------------------

        function choiceSettings() {
            const s = TestDriver.settings()
            s.popupOnAcceptOrderMode = 2
            s.popupOnRejectOrderMode = 1
            s.globalWaitTimeMins = 20
            s.presetWaitTimes = [{ value: 10, label: "10 minutes" }]
            s.rejectReasons = ["Sold out", "Closing soon"]
            return s
        }
        // The two older orders of these tests, A the oldest.
        function firstOrders() {
            return [Fx.order("9001", "PENDING", 20), Fx.order("9002", "PENDING", 10)]
        }
        // Two new orders at the top, then a merge that moves B below A.
        function mergesUnderTheChoice(orders) {
            TestDriver.advance(1000)
            const more = orders.concat([Fx.order("9003", "PENDING", 0), Fx.order("9004", "PENDING", 0)])
            poll(more)
            TestDriver.backdateReceipt("9002", 60000)
            poll(more)
            const ids = []
            const model = AppModel.ordersListPresenter.ordersList
            for (let i = 0; i < model.count; ++i)
                ids.push(model.get(i).so_id)
            compare(ids, ["9004", "9003", "9001", "9002"])
        }
        function openedChoice(view, kind) {
            const popup = view.orderChoices.popup
            verify(popup)
            compare(popup.objectName, kind)
            tryCompare(popup, "opened", true)
            waitForRendering(popup.contentItem)
            return popup
        }
        // Chooses the second entry of the open pop-up and returns the PUTs that went out.
        function chooseSecond(view, kind) {
            const popup = view.orderChoices.popup
            compare(popup.objectName, kind)
            waitForRendering(popup.contentItem)
            mouseClick(part(popup.contentItem, kind === "acceptWithTimePopup" ? "timeChoice1" : "reasonChoice1"))
            compare(view.orderChoices.popup, null)
            TestDriver.advance(500)
            return puts()
        }

        function test_choiceFromAnEntrySurvivesMerges_data() {
            return [
                { tag: "accept", button: "acceptButton", popup: "acceptWithTimePopup", title: "Accept order 001",
                  path: "/1.0/orders/accept/9001", body: { eta: 0 } },
                { tag: "reject", button: "rejectButton", popup: "rejectWithReasonPopup", title: "Reject order 001",
                  path: "/1.0/orders/reject/9001", body: { reason: "Closing soon" } }
            ]
        }
        function test_choiceFromAnEntrySurvivesMerges(data) {
            choiceSettings().popupOnNewOrderMode = 0
            const orders = firstOrders()
            const view = signIn(orders)
            TestDriver.advance(part(view, "ordersList").settleMs)
            const entryA = entry(view, "9001")
            mouseClick(part(entryA, data.button))
            const popup = openedChoice(view, data.popup)

            mergesUnderTheChoice(orders)
            compare(view.orderChoices.popup, popup)
            verify(popup.opened)
            compare(part(popup.contentItem, "popupTitle").text, data.title)
            // The entry is the same object, still showing A.
            compare(entry(view, "9001"), entryA)
            compare(entryA.presenter.so_id, "9001")

            const sent = chooseSecond(view, data.popup)
            compare(sent.length, 1)
            compare(sent[0].path, data.path)
            compare(JSON.parse(sent[0].body), data.body)
            verify(part(entryA, "spinner").visible)
        }

        function test_choiceFromTheDetailsSurvivesTheSelectionMoving_data() {
            return [
                { tag: "accept", button: "acceptBtn", popup: "acceptWithTimePopup", path: "/1.0/orders/accept/9001" },
                { tag: "reject", button: "rejectBtn", popup: "rejectWithReasonPopup", path: "/1.0/orders/reject/9001" }
            ]
        }
        function test_choiceFromTheDetailsSurvivesTheSelectionMoving(data) {
            choiceSettings().popupOnNewOrderMode = 1
            const orders = firstOrders()
            const view = signIn(orders)
            mouseClick(entry(view, "9001"), 20, 20)
            const details = view.detailsPopup
            tryCompare(details, "opened", true)
            const nav = part(details.contentItem, "detailsNavigator")
            settle(nav)
            const shown = nav.currentItem
            mouseClick(part(shown, data.button))
            const popup = openedChoice(view, data.popup)

            // The selection moves away from A, and the list changes under both pop-ups.
            AppModel.ordersListPresenter.selectPreviousOrder(false)
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "9002")
            mergesUnderTheChoice(orders)
            compare(view.orderChoices.popup, popup)
            verify(popup.opened)
            verify(part(popup.contentItem, "popupTitle").text.indexOf("order 001") > 0)
            // The details pop-up keeps showing A while the choice is open.
            compare(view.detailsPopup, details)
            compare(nav.currentItem, shown)
            compare(shown.presenter.so_id, "9001")

            const sent = chooseSecond(view, data.popup)
            compare(sent.length, 1)
            compare(sent[0].path, data.path)
            // Once the choice is closed, the details follow the selection again.
            tryCompare(nav, "busy", false)
            compare(nav.currentItem.presenter.so_id, "9002")
        }

        // A successful answer for an order the details showed before, arriving while the choice
        // is open, moves the details on only once the choice is closed.
        function test_moveOnWaitsForTheChoice() {
            choiceSettings().popupOnNewOrderMode = 1
            const view = signIn([Fx.order("9101", "PENDING", 30), Fx.order("9102", "PENDING", 20),
                                 Fx.order("9103", "PENDING", 10)])
            mouseClick(entry(view, "9102"), 20, 20)
            const details = view.detailsPopup
            tryCompare(details, "opened", true)
            const nav = part(details.contentItem, "detailsNavigator")
            AppModel.ordersListPresenter.getPresenterForOrderId("9102").sendOrderAccept(5)
            details.swipe(-1)
            settle(nav)
            compare(nav.currentItem.presenter.so_id, "9103")
            mouseClick(part(nav.currentItem, "acceptBtn"))
            const popup = openedChoice(view, "acceptWithTimePopup")

            TestDriver.answerAction("9102", "SUCCESS")
            compare(nav.currentItem.presenter.so_id, "9103")
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "9103")
            compare(view.orderChoices.popup, popup)
            mouseClick(part(popup.contentItem, "closeBtn"))
            compare(view.orderChoices.popup, null)
            tryCompare(nav, "busy", false)
            compare(nav.currentItem.presenter.so_id, "9101")
        }

        function test_newOrderWaitsForAnOpenChoice() {
            choiceSettings().popupOnNewOrderMode = 2
            const orders = [Fx.order("9201", "PENDING", 20)]
            const view = signIn(orders)
            verify(view.detailsPopup)
            view.detailsPopup.close()
            TestDriver.advance(part(view, "ordersList").settleMs)
            mouseClick(part(entry(view, "9201"), "acceptButton"))
            const popup = openedChoice(view, "acceptWithTimePopup")

            TestDriver.advance(1000)
            poll(orders.concat([Fx.order("9202", "PENDING", 0)]))
            compare(view.detailsPopup, null)
            compare(view.orderChoices.popup, popup)
            verify(popup.opened)

            mouseClick(part(popup.contentItem, "closeBtn"))
            verify(view.detailsPopup)
            compare(AppModel.ordersListPresenter.selectedOrder.so_id, "9202")
            compare(puts().length, 0)
        }

        function test_choiceClosesWhenTheOrderStopsBeingNew_data() {
            return [
                { tag: "accepted elsewhere", status: "ACCEPTED", button: "acceptButton" },
                { tag: "expired", status: "REJECTED-TIMEOUT", button: "rejectButton" }
            ]
        }
        function test_choiceClosesWhenTheOrderStopsBeingNew(data) {
            choiceSettings().popupOnNewOrderMode = 0
            const view = signIn([Fx.order("9301", "PENDING", 20)])
            TestDriver.advance(part(view, "ordersList").settleMs)
            mouseClick(part(entry(view, "9301"), data.button))
            const popup = openedChoice(view, data.button === "acceptButton" ? "acceptWithTimePopup" : "rejectWithReasonPopup")
            poll([Fx.order("9301", data.status, 30)])
            compare(view.orderChoices.popup, null)
            verify(!popup.opened)
            TestDriver.advance(500)
            compare(puts().length, 0)
        }

        // --- The list keeps its rows ---------------------------------------------------------

        // Scrolled down to the oldest order, a new order at the top leaves it where it is on
        // screen, and taps on it go on without a pause.
        function test_scrolledDownRowsStayInPlaceWhenAnOrderArrives() {
            TestDriver.settings().popupOnNewOrderMode = 0
            const orders = []
            for (let i = 0; i < 12; ++i)
                orders.push(Fx.order(String(9400 + i), "ACCEPTED", 100 - i))
            const view = signIn(orders)
            const list = part(view, "ordersList")
            TestDriver.advance(list.settleMs)
            const itemList = part(list, "itemList")
            itemList.positionViewAtEnd()
            waitForRendering(itemList)
            const oldest = entry(view, "9400")
            const before = oldest.mapToItem(root, 0, 0).y
            verify(before > 0 && before < root.height)

            TestDriver.advance(1000)
            poll(orders.concat([Fx.order("9420", "PENDING", 0)]))
            waitForRendering(itemList)
            compare(entry(view, "9400"), oldest)
            compare(oldest.mapToItem(root, 0, 0).y, before)
            verify(list.rowsSettled)
        }

        // An order crossing 30 s between polls turns amber on screen by the display tick
        // alone: its entry is never handed its order again.
        function test_entryTurnsAmberAtThirtySecondsWithoutBeingReassigned() {
            TestDriver.settings().popupOnNewOrderMode = 0
            const view = signIn([Fx.order("9501", "PENDING", 27)])
            const e = entry(view, "9501")
            compare(e.state, "new")
            let reassigned = 0
            e.presenterChanged.connect(() => ++reassigned)
            TestDriver.advance(5000)
            compare(entry(view, "9501"), e)
            compare(e.state, "warning")
            compare(String(part(e, "entryBackground").color), "#f3c33f")
            compare(reassigned, 0)
        }

        function test_phoneLayoutStillShowsConnectionLoss() {
            TestDriver.setDevice("AND 6.4.2", 360, 740)
            const view = signIn()
            compare(view.state, "portraitPhone")
            verify(part(view, "menuBtn").visible)
            verify(!part(view, "tabletButtons").visible)
            verify(part(view, "slider2").visible)
            verify(!part(view, "slider1").visible)
            loseConnection()
            verify(part(view, "titleBar").visible)
            compare(part(view, "titleText").text, "Not Connected")
            compare(String(view.fadeColor), "#ffaea8")
        }
    }
}
