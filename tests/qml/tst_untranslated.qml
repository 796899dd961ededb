import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// Every text a screen shows is marked for translation and known to the translation files:
// under a pseudo-translation made from the German file's entries, each shows between markers.
// What the service sends (names, items, notes, the account) and the brand stay as they are.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: loginComponent; LoginView {} }
    Component { id: ordersComponent; OrdersView {} }

    TestCase {
        name: "Untranslated"
        when: windowShown

        // The product's name ("Corvella Vendor") is a name too.
        readonly property var serviceData: [
            "cafe@example.com", "Corvella", "Vendor", "Ann", "Ben", "Cy", "Di", "Ed", "Sam Lee",
            "Flat white", "Large, Oat milk", "Banana bread", "Extra hot, please"
        ]

        function initTestCase() {
            verify(PseudoTexts.entries() > 100, "the German file was not read")
        }
        function init() {
            PseudoTexts.use(true)
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
        }
        // Pop-ups a failed check left open.
        property var opened: []
        function track(popup) { opened.push(popup); return popup }
        function cleanup() {
            for (const popup of opened)
                if (popup && popup.visible)
                    popup.close()
            opened = []
            const view = navigator.currentItem
            if (view && view.orderChoices)
                view.orderChoices.end()
            if (view && view.detailsPopup)
                view.detailsPopup.close()
            tryCompare(navigator, "busy", false)
            navigator.clear(StackView.Immediate)
            TestDriver.reset()
            PseudoTexts.use(false)
        }

        function verifyScreen(what) {
            waitForRendering(root, 2000)
            // The diagnostics summary is a report for support, in English like the log.
            // The support contacts are the service's, set up with the installation.
            const allowed = serviceData.concat([SupportInfo.serviceName, SupportInfo.email, SupportInfo.phone])
            const found = PseudoTexts.unmarked(root.Window.window.contentItem, allowed,
                                               ["diagnosticsSummary"])
            compare(found.join("\n"), "", what)
        }
        function poll(list) {
            if (!TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0))
                TestDriver.advance(60000)
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload(list))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 15 }))
        }
        function signIn(list) {
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            poll([])
            navigator.push(ordersComponent, {}, StackView.Immediate)
            if (list)
                poll(list)
            return navigator.currentItem
        }
        function orders() {
            return [
                Fx.order("137", "PENDING", 80, { customer_name: "Ann", note: "Extra hot, please" }),
                Fx.order("136", "PENDING", 100, { customer_name: "Ben" }),
                Fx.order("135", "TOPUP-PENDING", 20, { customer_name: "Cy",
                    items: [{ soi_id: "t1", product: "", options: "20.00" }] }),
                Fx.order("134", "ACCEPTED", 300, { customer_name: "Di" }),
                Fx.order("133", "REJECTED-VENDOR", 500, { customer_name: "Ed" })
            ]
        }

        // A text that no translation knows shows without markers: the check sees it.
        function test_anUnknownTextIsFound() {
            const label = createTemporaryQmlObject(
                'import QtQuick; Text { text: "Plain words"; objectName: "plain" }', root)
            const found = PseudoTexts.unmarked(root, [])
            verify(found.some(line => line.indexOf("Plain words") >= 0), found.join("\n"))
            label.destroy()
        }

        function test_everyScreen_data() {
            return [
                { tag: "tablet", version: "LNX 6.4.2", width: 1280, height: 800 },
                { tag: "phone", version: "AND 6.4.2", width: 360, height: 740 }
            ]
        }
        function test_everyScreen(data) {
            root.width = data.width
            root.height = data.height
            TestDriver.setDevice(data.version, data.width, data.height)
            const s = TestDriver.settings()
            s.popupOnNewOrderMode = 1
            s.popupOnAcceptOrderMode = 2
            s.popupOnRejectOrderMode = 1
            TestDriver.saveSettings()

            navigator.push(loginComponent, {}, StackView.Immediate)
            verifyScreen("login screen")
            navigator.clear(StackView.Immediate)

            const view = signIn(orders())
            verifyScreen("orders screen")

            view.openDetailsPopup(AppModel.ordersListPresenter.getPresenterForOrderId("137"))
            tryVerify(() => view.detailsPopup && view.detailsPopup.opened)
            tryCompare(findChild(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
            verifyScreen("details pop-up")
            view.detailsPopup.close()
            tryVerify(() => !view.detailsPopup)

            view.orderChoices.askAcceptTime(AppModel.ordersListPresenter.getPresenterForOrderId("137"))
            tryCompare(view.orderChoices.popup, "opened", true)
            verifyScreen("accept-with-time pop-up")
            view.orderChoices.end()
            view.orderChoices.askRejectReason(AppModel.ordersListPresenter.getPresenterForOrderId("137"))
            tryCompare(view.orderChoices.popup, "opened", true)
            verifyScreen("reject-with-reason pop-up")
            view.orderChoices.end()

            const support = track(view.openSupport())
            tryCompare(support, "opened", true)
            support.shortcutsShown = true
            support.diagnosticsShown = true
            verifyScreen("support pop-up")
            support.close()

            if (data.tag === "phone") {
                const menu = track(view.openMenu())
                tryCompare(menu, "opened", true)
                verifyScreen("menu")
                menu.close()
            }

            view.logout()
            track(view.confirmPopup)
            tryCompare(view.confirmPopup, "opened", true)
            verifyScreen("sign-out confirmation")
            view.confirmPopup.close()

            for (const screen of ["SettingsView.qml", "ReportsView.qml"]) {
                view.pushScreen(screen)
                tryCompare(navigator, "busy", false)
                verifyScreen(screen)
                navigator.pop(StackView.Immediate)
            }

            TestDriver.setNetworkDown(true)
            for (let i = 0; i < 6; ++i)
                TestDriver.advance(60000)
            TestDriver.advance(600)
            verifyScreen("orders screen, connection lost")
        }
    }
}
