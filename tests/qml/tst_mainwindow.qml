import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// Closing the application window while order actions have not reached the service would
// drop them: the window asks first, naming how many; with nothing waiting it just closes.
Item {
    id: root
    width: 200
    height: 200
    visible: true

    Component { id: mainComponent; Main {} }
    Component { id: ordersComponent; OrdersView {} }

    TestCase {
        name: "MainWindow"
        when: windowShown

        function init() { TestDriver.reset() }
        function cleanup() { TestDriver.reset() }

        function openOrders(orders) {
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([]))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 0 }))
            const win = createTemporaryObject(mainComponent, root)
            verify(win)
            tryCompare(win, "visible", true)
            const nav = findChild(win.contentItem, "navigator")
            nav.replace(null, ordersComponent, {}, StackView.Immediate)
            if (orders)
                TestDriver.feedOrders(TestDriver.ordersPayload(orders))
            return { win: win, view: nav.currentItem }
        }

        function test_closingWithNothingPendingCloses() {
            const app = openOrders()
            compare(AppModel.appController.pendingActionCount, 0)
            app.win.close()
            compare(app.win.visible, false)
            compare(app.view.confirmPopup, null)
        }

        function test_closingWithActionsPendingAsksFirst() {
            const app = openOrders([Fx.order("5001", "PENDING", 1), Fx.order("5002", "PENDING", 1)])
            AppModel.ordersListPresenter.getPresenterForOrderId("5001").sendOrderAccept(0)
            AppModel.ordersListPresenter.getPresenterForOrderId("5002").sendOrderReject("")
            compare(AppModel.appController.pendingActionCount, 2)
            app.win.close()
            verify(app.win.visible)
            const confirm = app.view.confirmPopup
            verify(confirm)
            tryCompare(confirm, "opened", true)
            compare(findChild(confirm.contentItem, "logoutConfirmText").text.indexOf("2 order actions have not reached"), 0)
            waitForRendering(confirm.contentItem)
            mouseClick(findChild(confirm.contentItem, "stayBtn"))
            verify(app.win.visible)
            verify(AppModel.appController.loggedIn)
            compare(AppModel.appController.pendingActionCount, 2)
        }
    }
}
