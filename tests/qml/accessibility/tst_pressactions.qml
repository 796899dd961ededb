import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "../OrderFixtures.js" as Fx

// What a screen reader or a switch device does with what it names: every control's press
// action, invoked through the accessibility tree, does what a tap does. Each control is
// pressed on a screen opened afresh, so that what one press opens or closes never hides
// another control from the walk.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView {
        id: navigator
        anchors.fill: parent
    }
    Component {
        id: loginComponent
        LoginView {}
    }
    Component {
        id: ordersComponent
        OrdersView {}
    }

    TestCase {
        name: "PressActions"
        when: windowShown

        function initTestCase() {
            tryVerify(() => Accessibility.active(), 10000, "accessibility is not active: run under AT-SPI")
        }
        function init() {
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
            settingsForPopups()
        }
        function cleanup() {
            closeAll()
            TestDriver.reset()
        }
        function closeAll() {
            // What a press opened in the window's overlay outlives the screen that opened it.
            Accessibility.closePopups(root.Overlay.overlay)
            const view = navigator.currentItem
            if (view && view.orderChoices)
                view.orderChoices.end()
            if (view && view.detailsPopup)
                view.detailsPopup.close()
            tryCompare(navigator, "busy", false)
            navigator.clear(StackView.Immediate)
            wait(0)
            gc()
        }

        function settingsForPopups() {
            const s = TestDriver.settings()
            s.popupOnNewOrderMode = 0
            s.popupOnAcceptOrderMode = 2
            s.popupOnRejectOrderMode = 1
            s.rejectReasons = ["Sold out", "Too busy"]
            s.presetWaitTimes = [{
                    "value": 5,
                    "label": "5 minutes"
                }]
            TestDriver.saveSettings()
        }
        // An order in every state the screens draw.
        function orders() {
            return [Fx.order("137", "PENDING", 10, {
                        "customer_name": "Ann"
                    }), Fx.order("136", "PENDING", 40, {
                        "customer_name": "Ben"
                    }), Fx.order("135", "PENDING", 100, {
                        "customer_name": "Cy"
                    }), Fx.order("134", "TOPUP-PENDING", 20, {
                        "customer_name": "Di",
                        "items": [{
                                "soi_id": "t1",
                                "product": "",
                                "options": "20.00"
                            }]
                    }), Fx.order("133", "ACCEPTED", 300, {
                        "customer_name": "Ed"
                    }), Fx.order("132", "READY", 400, {
                        "customer_name": "Flo"
                    }), Fx.order("131", "REJECTED-VENDOR", 500, {
                        "customer_name": "Gus"
                    }), Fx.order("130", "REJECTED-TIMEOUT", 600, {
                        "customer_name": "Hal"
                    })]
        }
        function poll(list) {
            if (!TestDriver.openRequests().some(r => r.path.indexOf("/orders/menu") >= 0))
                TestDriver.advance(60000)
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload(list))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({
                "waittime": 15
            }))
        }
        function signIn() {
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            poll([])
            navigator.push(ordersComponent, {}, StackView.Immediate)
            poll(orders())
            // Past the moment after the list moved (the orders and their notices came in) in
            // which it takes no press.
            TestDriver.advance(700)
            return navigator.currentItem
        }
        function presenter(id) {
            return AppModel.ordersListPresenter.getPresenterForOrderId(id)
        }
        function actionsSent() {
            return TestDriver.requests().filter(r => r.method === "PUT").map(r => r.path)
        }
        function window() {
            return root.Window.window.contentItem
        }

        // The screens to walk, each opened from nothing; each returns what to walk: the whole
        // window for a screen, the pop-up alone for a pop-up (what lies under a modal pop-up
        // is walked with its screen).
        function popupItem(popup) {
            return popup.contentItem.parent
        }
        function openLogin() {
            navigator.push(loginComponent, {}, StackView.Immediate)
            return window()
        }
        function openOrders() {
            signIn()
            return window()
        }
        function openDetails(id) {
            const view = signIn()
            view.openDetailsPopup(presenter(id))
            tryVerify(() => view.detailsPopup && view.detailsPopup.opened)
            tryCompare(findChild(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
            return popupItem(view.detailsPopup)
        }
        function openAcceptTime() {
            const view = signIn()
            view.orderChoices.askAcceptTime(presenter("137"))
            tryCompare(view.orderChoices.popup, "opened", true)
            return popupItem(view.orderChoices.popup)
        }
        function openRejectReason() {
            const view = signIn()
            view.orderChoices.askRejectReason(presenter("137"))
            tryCompare(view.orderChoices.popup, "opened", true)
            return popupItem(view.orderChoices.popup)
        }
        function openMenu() {
            const menu = signIn().openMenu()
            tryCompare(menu, "opened", true)
            return popupItem(menu)
        }
        function openSupport() {
            const support = signIn().openSupport()
            tryCompare(support, "opened", true)
            return popupItem(support)
        }
        function openSignOut() {
            const view = signIn()
            presenter("137").sendOrderAccept(0)
            view.logout()
            tryCompare(view.confirmPopup, "opened", true)
            return popupItem(view.confirmPopup)
        }
        function openScreen(file) {
            signIn().pushScreen(file)
            tryCompare(navigator, "busy", false)
            return window()
        }
        function fresh() {
            closeAll()
            TestDriver.reset()
            settingsForPopups()
        }

        // Presses every control `open` shows, one per fresh screen; names each that did not
        // act. `skipped`: objectNames whose press ends the test program (Exit).
        function pressEach(what, open, skipped) {
            const count = Accessibility.pressTargets(open()).length
            verify(count > 0, what + ": no control found")
            fresh()
            const problems = []
            for (let i = 0; i < count; ++i) {
                const target = Accessibility.pressTargets(open())[i]
                if (!skipped || skipped.indexOf(target.objectName) < 0) {
                    const problem = Accessibility.pressActs(target)
                    if (problem !== "")
                        problems.push(what + ": " + problem)
                }
                fresh()
            }
            return problems
        }

        function test_everyControlActs_data() {
            return [{
                    "tag": "tablet",
                    "version": "LNX 6.4.2",
                    "width": 1280,
                    "height": 800
                }, {
                    "tag": "phone",
                    "version": "AND 6.4.2",
                    "width": 360,
                    "height": 740
                }]
        }
        function test_everyControlActs(data) {
            root.width = data.width
            root.height = data.height
            TestDriver.setDevice(data.version, data.width, data.height)
            let problems = []
            problems = problems.concat(pressEach("login screen", openLogin, ["exitBtn"]))
            problems = problems.concat(pressEach("orders screen", openOrders))
            problems = problems.concat(pressEach("details of a new order", () => openDetails("137")))
            problems = problems.concat(pressEach("details of an accepted order", () => openDetails("133")))
            problems = problems.concat(pressEach("accept-with-time pop-up", openAcceptTime))
            problems = problems.concat(pressEach("reject-with-reason pop-up", openRejectReason))
            problems = problems.concat(pressEach("support pop-up", openSupport))
            problems = problems.concat(pressEach("sign-out confirmation", openSignOut))
            if (data.tag === "phone")
                problems = problems.concat(pressEach("menu", openMenu))
            problems = problems.concat(pressEach("settings", () => openScreen("SettingsView.qml")))
            problems = problems.concat(pressEach("reports", () => openScreen("ReportsView.qml")))
            root.width = 1280
            root.height = 800
            // Each named on a line of its own: a failure message would cut a long list short.
            for (const problem of problems)
                console.warn("does not act: " + problem)
            compare(problems.length, 0, "controls whose press action does not act (listed above)")
        }

        // The pill over a list scrolled away from new orders takes a screen reader's press as
        // it takes a tap: back to the newest orders.
        function test_pillTakesThePressAction() {
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            const view = signIn()
            const list = findChild(view, "itemList")
            list.contentY = list.originY + 3 * list.itemAtIndex(0).height
            poll(orders().concat([Fx.order("138", "PENDING", 5, {
                            "customer_name": "Ivy"
                        })]))
            const pill = findChild(view, "newOrdersPill")
            tryVerify(() => pill.visible, 2000, "the pill does not show")
            compare(Accessibility.pressActs(pill), "")
            tryCompare(list, "contentY", list.originY)
        }

        // A screen reader says what each text field is for: the login's and the settings'.
        function test_textFieldsAreNamed() {
            openLogin()
            compare(Accessibility.unnamedFields(window()).join("\n"), "", "login screen")
            compare(Accessibility.describe(findChild(window(), "passwordTxt")).description, "Password")
            fresh()
            openScreen("SettingsView.qml")
            compare(Accessibility.unnamedFields(window()).join("\n"), "", "settings")
        }

        // Each action of an order pressed where it shows, and the pop-up's choice pressed too,
        // reaches the service for that order, with what was chosen.
        function test_actionsReachTheService_data() {
            return [{
                    "tag": "accept in the list, a time from its pop-up",
                    "where": "entry",
                    "order": "137",
                    "button": "acceptButton",
                    "choice": "timeChoice2",
                    "path": "/1.0/orders/accept/137",
                    "body": "5"
                }, {
                    "tag": "reject in the list, a reason from its pop-up",
                    "where": "entry",
                    "order": "136",
                    "button": "rejectButton",
                    "choice": "reasonChoice0",
                    "path": "/1.0/orders/reject/136",
                    "body": "Sold out"
                }, {
                    "tag": "cash in the list",
                    "where": "entry",
                    "order": "134",
                    "button": "cashButton",
                    "path": "/1.0/orders/topup/134"
                }, {
                    "tag": "ready in the list",
                    "where": "entry",
                    "order": "133",
                    "button": "readyButton",
                    "path": "/1.0/orders/ready/133"
                }, {
                    "tag": "accept in the details, ASAP from its pop-up",
                    "where": "details",
                    "order": "135",
                    "button": "acceptBtn",
                    "choice": "timeChoice1",
                    "path": "/1.0/orders/accept/135"
                }, {
                    "tag": "reject in the details",
                    "where": "details",
                    "order": "137",
                    "button": "rejectBtn",
                    "choice": "reasonChoice1",
                    "path": "/1.0/orders/reject/137",
                    "body": "Too busy"
                }, {
                    "tag": "ready in the details",
                    "where": "details",
                    "order": "133",
                    "button": "readyBtn",
                    "path": "/1.0/orders/ready/133"
                }]
        }
        // The item named `name` under `item` that is shown: the details keep the pages of
        // other orders beside the one in view.
        function shownChild(item, name) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (!child.visible)
                    continue
                if (child.objectName === name)
                    return child
                const found = shownChild(child, name)
                if (found)
                    return found
            }
            return null
        }
        function test_actionsReachTheService(data) {
            const view = signIn()
            let holder = null
            if (data.where === "details") {
                view.openDetailsPopup(presenter(data.order))
                tryVerify(() => view.detailsPopup && view.detailsPopup.opened)
                tryCompare(findChild(view.detailsPopup.contentItem, "detailsNavigator"), "busy", false)
                // Past the moment after opening in which the details take no press.
                TestDriver.advance(700)
                holder = view.detailsPopup.contentItem
            } else {
                tryVerify(() => findChild(view, "orderEntry_" + data.order))
                holder = findChild(view, "orderEntry_" + data.order)
            }
            const button = shownChild(holder, data.button)
            verify(button && button.visible, data.button + " is not shown")
            verify(Accessibility.press(button), data.button + " has no press action")
            if (data.choice) {
                tryVerify(() => view.orderChoices.popup && view.orderChoices.popup.opened)
                const choice = findChild(view.orderChoices.popup.contentItem, data.choice)
                verify(choice, data.choice + " is not offered")
                verify(Accessibility.press(choice), data.choice + " has no press action")
            }
            TestDriver.advance(600)
            const sent = TestDriver.requests().filter(r => r.method === "PUT")
            compare(sent.map(r => r.path), [data.path])
            if (data.body)
                verify(sent[0].body.indexOf(data.body) >= 0, sent[0].body)
        }

        // As a screen reader calls it: over the accessibility bus, the Action interface's
        // DoAction on the accept button of one order.
        function test_acceptOverTheAccessibilityBus() {
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            const s = TestDriver.settings()
            s.popupOnAcceptOrderMode = 0
            TestDriver.saveSettings()
            const view = signIn()
            tryVerify(() => findChild(view, "orderEntry_137"))
            // The window lays itself out as it is drawn, which moves the list once more.
            waitForRendering(root, 1000)
            TestDriver.advance(700)
            const button = findChild(findChild(view, "orderEntry_137"), "acceptButton")
            compare(Accessibility.doActionOverBus(button, "Press"), "")
            TestDriver.advance(600)
            compare(TestDriver.requests().filter(r => r.method === "PUT").map(r => r.path), ["/1.0/orders/accept/137"])
        }
    }
}
