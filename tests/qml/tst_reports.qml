import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The reports screen with the real controller and report presenter; the report requests
// go out on the scripted network and are answered by the test.
Item {
    id: root
    width: 1280
    height: 800

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item { objectName: "ordersStub" }
    }

    Component {
        id: stubComponent
        Item { objectName: "ordersStub" }
    }
    Component {
        id: reportsComponent
        ReportsView {}
    }

    readonly property string yesterdayBody: '{"row":[{"product_code":"Yesterday pie","product_count":4,"product_total":"20","row_order":1}]}'
    readonly property string accruedBody: '{"row":[{"product_code":"Accrued coffee","product_count":2.5,"product_total":3,"row_order":1},{"product_code":"Total muffins","product_count":1,"product_total":2,"row_order":1}]}'

    LayoutProbe { id: probe }

    TestCase {
        name: "Reports"
        when: windowShown

        property var view: null

        function initTestCase() { AppModel.appController.initService("staff@outlet.example", "secret") }

        function init() {
            TestDriver.clearOrders()
            view = stack.push(Qt.resolvedUrl("qrc:/qt/qml/com/corvella/vendor/view/ReportsView.qml"), {}, StackView.Immediate)
        }
        function cleanup() {
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            root.width = 1280
            root.height = 800
            // A screen that went back by itself slides out; the stack takes no input meanwhile.
            tryCompare(stack, "busy", false)
            while (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
            TestDriver.failIo("")
        }

        function control(name) { return findChild(view, name) }
        function rowTexts() {
            const list = findChild(control("reportsList"), "itemList")
            list.forceLayout()
            const texts = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                texts.push(findChild(row, "productDescLabel").text)
            }
            return texts
        }

        function test_opening_asks_for_today() {
            compare(TestDriver.openRequests().map(r => r.path).filter(p => p.endsWith("/orders/accrued/today")).length, 1)
            verify(control("busyIndicator").visible)
            verify(!control("topBar").visible)
            verify(TestDriver.respond("/orders/accrued/today", 200, yesterdayBody))
            verify(!control("busyIndicator").visible)
            compare(rowTexts(), ["Yesterday pie", "Total (inc GST)"])
        }

        function test_last_choice_wins() {
            TestDriver.respond("/orders/accrued/today", 200, '{"row":[]}')
            mouseClick(control("yesterdayBtn"))
            mouseClick(control("accruedBtn"))
            // The earlier request is replaced; an answer to it would come too late anyway.
            TestDriver.respond("/orders/accrued/yesterday", 200, yesterdayBody)
            verify(TestDriver.respond("/orders/accrued/since-last-payment", 200, accruedBody))
            compare(rowTexts(), ["Accrued coffee", "Total muffins", "Total (inc GST)"])
            verify(Qt.colorEqual(control("accruedBtn").tint, "#0584B4"))
            verify(Qt.colorEqual(control("yesterdayBtn").tint, "#3EC0E9"))
            verify(Qt.colorEqual(control("todayBtn").tint, "#3EC0E9"))
        }

        function test_failed_report_keeps_rows_and_indicator() {
            TestDriver.respond("/orders/accrued/today", 200, yesterdayBody)
            mouseClick(control("accruedBtn"))
            verify(TestDriver.failIo("/orders/accrued/since-last-payment"))
            compare(rowTexts(), ["Yesterday pie", "Total (inc GST)"])
            verify(control("busyIndicator").visible)
            verify(Qt.colorEqual(control("accruedBtn").tint, "#0584B4"))
        }

        function test_row_content() {
            TestDriver.respond("/orders/accrued/today", 200, accruedBody)
            const list = findChild(control("reportsList"), "itemList")
            list.forceLayout()
            const byName = {}
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                byName[findChild(row, "productDescLabel").text] = row
            }
            const coffee = byName["Accrued coffee"]
            compare(findChild(coffee, "qtyLabel").text, "2.5")
            compare(findChild(coffee, "amtLabel").text, "3.00")
            compare(findChild(coffee, "amtLabel").font.bold, false)
            verify(Qt.colorEqual(findChild(coffee, "amtLabel").color, "#555555"))
            for (const name of ["Total muffins", "Total (inc GST)"]) {
                const label = findChild(byName[name], "qtyLabel")
                verify(label.font.bold, name)
                verify(Qt.colorEqual(label.color, "#222222"), name)
            }
            compare(findChild(byName["Total (inc GST)"], "qtyLabel").text, "3.5")
            const w = coffee.width
            compare(findChild(coffee, "productDescLabel").width, Math.floor(w * 0.34))
            compare(findChild(coffee, "qtyLabel").x, 10 + Math.floor(w * 0.34))
            compare(coffee.height, Math.floor(findChild(coffee, "productDescLabel").implicitHeight + 44))
        }

        function test_new_order_waiting_on_opening() {
            stack.pop(null, StackView.Immediate)
            TestDriver.feedOrders(TestDriver.ordersPayload([Fx.order("so-1", "PENDING", 0)]))
            view = stack.push(Qt.resolvedUrl("qrc:/qt/qml/com/corvella/vendor/view/ReportsView.qml"), {}, StackView.Immediate)
            verify(control("topBar").visible)
            compare(control("noticeBtn").width, view.width)
            mouseClick(control("noticeBtn"))
            compare(stack.depth, 1)
        }

        function test_new_order_announced_later() {
            verify(!control("topBar").visible)
            TestDriver.announce("newOrderReadyEvent")
            verify(control("topBar").visible)
            TestDriver.announce("connectionSuccessfulEvent")
            compare(stack.depth, 2)
        }

        function test_connection_lost_goes_back() {
            TestDriver.announce("connectionLostEvent")
            compare(stack.depth, 1)
        }

        // A screen kept alive after it was left must not leave the orders screen later.
        function test_left_screen_no_longer_listens() {
            stack.pop(null, StackView.Immediate)
            const kept = createTemporaryObject(reportsComponent, root)
            stack.push(kept, {}, StackView.Immediate)
            mouseClick(findChild(kept, "backButton"))
            compare(stack.depth, 1)
            stack.push(Qt.resolvedUrl("qrc:/qt/qml/com/corvella/vendor/view/SettingsView.qml"), {}, StackView.Immediate)
            TestDriver.announce("connectionLostEvent")
            compare(stack.depth, 2)
            verify(!findChild(kept, "busyIndicator").visible)
        }

        function test_back_as_only_screen() {
            stack.pop(null, StackView.Immediate)
            const alone = stack.replace(null, Qt.resolvedUrl("qrc:/qt/qml/com/corvella/vendor/view/ReportsView.qml"), {}, StackView.Immediate)
            verify(findChild(alone, "busyIndicator").visible)
            mouseClick(findChild(alone, "backButton"))
            compare(stack.depth, 1)
            compare(stack.currentItem, alone)
            verify(!findChild(alone, "busyIndicator").visible)
            stack.replace(null, stubComponent, {}, StackView.Immediate)
        }

        function test_back_key_leaves_data() {
            return [
                { tag: "escape", key: Qt.Key_Escape },
                { tag: "device back", key: Qt.Key_Back }
            ]
        }

        // The key works while a control of the screen holds the focus, and leaves as the
        // back button does: the orders screen shows and nothing stays busy.
        function test_back_key_leaves(data) {
            const left = view
            control("todayBtn").forceActiveFocus()
            keyClick(data.key)
            compare(stack.depth, 1)
            verify(!findChild(left, "busyIndicator").visible)
        }

        // Every later resize hands the new variant to the list; the phone copies are made
        // when a phone variant first shows and act and tint alike with the tablet ones.
        function test_variant_follows_resize() {
            compare(view.state, "landscapeTablet")
            verify(findChild(view, "todayBtn1") === null)
            TestDriver.respond("/orders/accrued/today", 200, yesterdayBody)

            TestDriver.setDevice("AND 6.4.2", 360, 740)
            root.width = 360
            root.height = 740
            tryCompare(view, "state", "portraitPhone")
            compare(control("reportsList").state, "portraitPhone")
            verify(!control("tabletHeader").visible)
            mouseClick(control("yesterdayBtn1"))
            compare(TestDriver.openRequests().map(r => r.path).filter(p => p.endsWith("/orders/accrued/yesterday")).length, 1)
            verify(control("busyIndicator1").visible)
            verify(control("busyIndicator").running)
            for (const name of ["yesterdayBtn", "yesterdayBtn1"])
                verify(Qt.colorEqual(control(name).tint, "#0584B4"), name)
            for (const name of ["todayBtn", "todayBtn1", "accruedBtn", "accruedBtn1"])
                verify(Qt.colorEqual(control(name).tint, "#3EC0E9"), name)
            TestDriver.respond("/orders/accrued/yesterday", 200, yesterdayBody)
            verify(!control("busyIndicator1").visible)
            // A list taller than wide gives rows room for two lines of description.
            const items = findChild(control("reportsList"), "itemList")
            items.forceLayout()
            const row = items.itemAtIndex(0)
            compare(row.state, "vertical")
            compare(row.height, Math.floor(findChild(row, "productDescLabel").implicitHeight * 2 + 44))

            TestDriver.setAppSize(800, 1280)
            root.width = 800
            root.height = 1280
            tryCompare(view, "state", "portraitTablet")
            const list = control("reportsList")
            compare(list.state, "portraitTablet")
            verify(control("tabletHeader").visible)
            const columns = findChild(list, "columnArea")
            compare(columns.spacing, 0)
            compare(columns.x, Math.round((list.width - columns.width) / 2))

            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            root.width = 1280
            root.height = 800
            tryCompare(view, "state", "landscapeTablet")
            compare(list.state, "landscapeTablet")
            compare(columns.x, 10)
        }

        function test_screenshots_data() {
            return [
                { tag: "tablet", mobile: false, w: 1280, h: 800, name: "reports-landscape-tablet", state: "landscapeTablet", prefix: "" },
                { tag: "portrait tablet", mobile: true, w: 800, h: 1280, name: "reports-portrait-tablet", state: "portraitTablet", prefix: "" },
                { tag: "phone", mobile: true, w: 360, h: 740, name: "reports-portrait-phone", state: "portraitPhone", prefix: "1" }
            ]
        }

        function test_screenshots(data) {
            stack.pop(null, StackView.Immediate)
            TestDriver.setDevice(data.mobile ? "AND 6.4.2" : "LNX 6.4.2", data.w, data.h)
            root.width = data.w
            root.height = data.h
            TestDriver.feedOrders(TestDriver.ordersPayload([Fx.order("so-2", "PENDING", 0)]))
            view = stack.push(Qt.resolvedUrl("qrc:/qt/qml/com/corvella/vendor/view/ReportsView.qml"), {}, StackView.Immediate)
            compare(view.state, data.state)
            compare(control("reportsList").state, data.state)
            mouseClick(control("accruedBtn" + data.prefix))
            TestDriver.respond("/orders/accrued/since-last-payment", 200, accruedBody)
            verify(Qt.colorEqual(control("accruedBtn" + data.prefix).tint, "#0584B4"))
            verify(!control("busyIndicator" + data.prefix).visible)
            wait(400)
            // Nothing drawn over anything else, every control a fingertip wide.
            compare(probe.overlaps(view), [])
            compare(probe.smallTargets(view), [])
            // Every text, the chosen and the other choices included, reads at WCAG 2 AA.
            for (const t of Contrast.measure(view))
                verify(t.ratio >= t.required, t.name + " \"" + t.text + "\" " + t.color + " on " + t.background
                       + ": " + t.ratio.toFixed(2))
            verify(view.grabToImage(function(result) { result.saveToFile(TestDriver.screenshotDir() + "/" + data.name + ".png") }))
            wait(100)
        }
    }
}
