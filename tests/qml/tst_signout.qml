import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// Signing out while new orders or cash top-ups wait stops their alert and leaves them
// unanswered, and drops order actions not yet delivered: the orders screen asks first and
// names the counts;
// confirming signs out as the button always did.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: ordersComponent; OrdersView {} }

    TestCase {
        name: "SignOut"
        when: windowShown

        function init() {
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
        }
        function cleanup() {
            tryCompare(navigator, "busy", false)
            navigator.clear(StackView.Immediate)
            TestDriver.reset()
        }

        function signIn(orders) {
            TestDriver.settings().popupOnAcceptOrderMode = 0
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload(orders))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 0 }))
            verify(AppModel.appController.loggedIn)
            navigator.push(ordersComponent, {}, StackView.Immediate)
            waitForRendering(navigator.currentItem)
            return navigator.currentItem
        }
        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }
        function askToSignOut(view) {
            mouseClick(part(view, "logoutBtn"))
            const confirm = view.confirmPopup
            verify(confirm, "the sign-out asks first")
            tryCompare(confirm, "opened", true)
            waitForRendering(confirm.contentItem)
            return confirm
        }

        function test_asksAndNamesTheCounts_data() {
            return [
                { tag: "new orders only", orders: 2, accept: 0, topups: 0, cash: 0,
                  waiting: "2 new orders are waiting.", actions: "No order action is waiting to reach Corvella.", topupText: "" },
                { tag: "one new order and one action", orders: 2, accept: 1, topups: 0, cash: 0,
                  waiting: "1 new order is waiting.", actions: "1 order action has not reached Corvella yet.", topupText: "" },
                { tag: "actions only", orders: 2, accept: 2, topups: 0, cash: 0,
                  waiting: "No new order is waiting.", actions: "2 order actions have not reached Corvella yet.", topupText: "" },
                // A confirmed top-up whose answer is on its way counts as an action, not twice.
                { tag: "cash top-ups only", orders: 0, accept: 0, topups: 2, cash: 1,
                  waiting: "No new order is waiting.", actions: "1 order action has not reached Corvella yet.",
                  topupText: "1 cash top-up waits for staff to confirm the cash." },
                { tag: "top-ups and a new order", orders: 1, accept: 0, topups: 2, cash: 0,
                  waiting: "1 new order is waiting.", actions: "No order action is waiting to reach Corvella.",
                  topupText: "2 cash top-ups wait for staff to confirm the cash." }
            ]
        }
        function test_asksAndNamesTheCounts(data) {
            const orders = []
            for (let i = 0; i < data.orders; ++i)
                orders.push(Fx.order("410" + i, "PENDING", 1))
            for (let i = 0; i < data.topups; ++i)
                orders.push(Fx.order("430" + i, "TOPUP-PENDING", 1, { items: [{ soi_id: "t" + i, product: "", options: "20.00" }] }))
            const view = signIn(orders)
            // Accepted or confirmed, and not yet delivered: the service does not answer the PUT.
            for (let i = 0; i < data.accept; ++i)
                AppModel.ordersListPresenter.getPresenterForOrderId("410" + i).sendOrderAccept(0)
            for (let i = 0; i < data.cash; ++i)
                AppModel.ordersListPresenter.getPresenterForOrderId("430" + i).sendTopupAccept()
            TestDriver.advance(1000)
            compare(AppModel.appController.pendingActionCount, data.accept + data.cash)

            const confirm = askToSignOut(view)
            compare(part(confirm.contentItem, "logoutWaitingText").text.indexOf(data.waiting), 0)
            compare(part(confirm.contentItem, "logoutConfirmText").text.indexOf(data.actions), 0)
            const topupText = part(confirm.contentItem, "logoutTopupText")
            compare(topupText.visible, data.topupText !== "")
            if (data.topupText !== "")
                compare(topupText.text.indexOf(data.topupText), 0)
            mouseClick(part(confirm.contentItem, "stayBtn"))
            compare(navigator.currentItem, view)
            verify(AppModel.appController.loggedIn)
            compare(AppModel.ordersListPresenter.newOrderCount, data.orders - data.accept)
        }

        function test_confirmingSignsOutAsBefore() {
            const s = TestDriver.settings()
            s.doAutoSignIn = true
            const view = signIn([Fx.order("4201", "PENDING", 1)])
            const confirm = askToSignOut(view)
            mouseClick(part(confirm.contentItem, "confirmLogoutBtn"))
            tryCompare(navigator, "busy", false)
            compare(navigator.currentItem.objectName, "loginView")
            verify(!AppModel.appController.loggedIn)
            compare(s.doAutoSignIn, false)
            verify(!AppModel.ordersListPresenter.containsNewOrder())
            // The alert stopped with the service: no further plays as time goes on.
            const plays = TestDriver.soundPlays
            TestDriver.advance(60000)
            compare(TestDriver.soundPlays, plays)
        }
    }
}
