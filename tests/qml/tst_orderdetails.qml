import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The details view of the selected order, as the details pop-up shows it: its rows, item
// count, colours and the buttons for each state and setting, against real presenters.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    // The orders screen owns the choice pop-ups; here the test stands in for it.
    OrderChoices { id: screenChoices }
    Component { id: detailsComponent; OrderDetailsMini { width: 1000; height: 640; choices: screenChoices } }

    property var sent: []
    Connections {
        target: AppModel.ordersListPresenter
        function onEventDispatched(type, payload) {
            if (type.indexOf("RequestEvent") > 0)
                root.sent.push({ type: type, value: payload.value, message: payload.message })
        }
    }

    TestCase {
        name: "OrderDetails"
        when: windowShown

        function init() {
            screenChoices.end()
            TestDriver.reset()
            root.sent = []
        }

        function detailsFor(orderJson) {
            TestDriver.feedOrders(TestDriver.ordersPayload([orderJson]))
            const presenter = AppModel.ordersListPresenter.getPresenterForOrderId(orderJson.so_id)
            verify(presenter)
            AppModel.ordersListPresenter.selectedOrder = presenter
            const view = createTemporaryObject(detailsComponent, root)
            verify(view)
            waitForRendering(view)
            // Past the moment in which the view ignores taps aimed at what stood there before.
            TestDriver.advance(view.settleMs)
            return view
        }
        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }
        function rows(view) {
            const list = part(view, "productsList")
            const out = []
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                out.push(part(list.itemAtIndex(i), "rowLabel").text)
            }
            return out
        }
        function shownButtons(view) {
            return ["acceptBtn", "rejectBtn", "readyBtn", "topupBtn"].filter(n => part(view, n).visible)
        }

        function test_rows_data() {
            return [
                // The note is no item: it stands in its own box above them.
                { tag: "three and a note", items: 3, note: "No nuts",
                  rows: ["Item 1", "Item 2", "Item 3"] },
                { tag: "five, not numbered", items: 5, note: "",
                  rows: ["Item 1", "Item 2", "Item 3", "Item 4", "Item 5"] },
                { tag: "six and a note, numbered", items: 6, note: "Hot",
                  rows: ["1) Item 1", "2) Item 2", "3) Item 3", "4) Item 4", "5) Item 5", "6) Item 6"] }
            ]
        }
        function test_rows(data) {
            const view = detailsFor(Fx.order("1100", "PENDING", 1, { items: Fx.products("1100", data.items), note: data.note }))
            compare(rows(view), data.rows)
        }

        function test_topupShowsOnlyItsButtonAndRequestRow() {
            const view = detailsFor(Fx.order("1200", "TOPUP-PENDING", 1, {
                items: [{ soi_id: "t", product: "", options: "20.00" }] }))
            compare(rows(view), ["CASH TOP-UP REQUEST OF $20.00"])
            compare(shownButtons(view), ["topupBtn"])
            mouseClick(part(view, "topupBtn"))
            compare(root.sent.map(e => e.type), ["orderTopupRequestEvent"])
            verify(part(view, "busyIndicator").visible)
            compare(shownButtons(view), [])
        }

        function test_itemCount_data() {
            return [
                { tag: "one", items: 1, text: "(1 item)" },
                { tag: "two", items: 2, text: "(2 items)" }
            ]
        }
        function test_itemCount(data) {
            const view = detailsFor(Fx.order("1300", "PENDING", 1, { items: Fx.products("1300", data.items) }))
            compare(part(view, "descriptionLabel").text, data.text)
            verify(part(view, "descriptionLabel").visible)
        }

        function test_buttonsByState_data() {
            return [
                { tag: "new", status: "PENDING", buttons: ["acceptBtn", "rejectBtn"], room: true, box: false },
                { tag: "amber", status: "PENDING", age: 40, buttons: ["acceptBtn", "rejectBtn"], room: true, box: false, bg: "#f3c33f" },
                { tag: "accepted, ready on", status: "ACCEPTED", buttons: ["readyBtn"], room: true, box: false },
                { tag: "accepted, ready off", status: "ACCEPTED", readyOff: true, buttons: [], room: true, box: false },
                { tag: "ready", status: "READY", buttons: [], room: false, box: true, boxColor: "#263238" },
                { tag: "rejected", status: "REJECTED-VENDOR", buttons: [], room: false, box: true, boxColor: "#c26161" },
                { tag: "expired", status: "REJECTED-TIMEOUT", buttons: [], room: false, box: true, boxColor: "#b354a2" }
            ]
        }
        function test_buttonsByState(data) {
            if (data.readyOff)
                TestDriver.settings().showReadyButton = false
            const view = detailsFor(Fx.order("1400", data.status, data.age || 1))
            compare(shownButtons(view), data.buttons)
            compare(part(view, "buttonGrp").visible, data.room)
            compare(part(view, "statusBorder").shown, data.box)
            if (data.box)
                compare(String(part(view, "statusBorder").border.color), data.boxColor)
            compare(String(view.background.color), data.bg || "#ffffff")
        }

        function test_acceptAtOnce_data() {
            return [
                { tag: "mode 0", mode: 0, minutes: 0 },
                { tag: "mode 1", mode: 1, minutes: 20 }
            ]
        }
        // The buttons stay, disabled, with the spinner until the service answers; ready is
        // offered once it has.
        function test_acceptAtOnce(data) {
            const s = TestDriver.settings()
            s.popupOnAcceptOrderMode = data.mode
            s.globalWaitTimeMins = 20
            const view = detailsFor(Fx.order("1500", "PENDING", 1))
            mouseClick(part(view, "acceptBtn"))
            compare(root.sent.map(e => [e.type, e.value]), [["orderAcceptRequestEvent", data.minutes]])
            compare(shownButtons(view), ["acceptBtn", "rejectBtn"])
            verify(!part(view, "acceptBtn").enabled)
            verify(!part(view, "rejectBtn").enabled)
            verify(part(view, "busyIndicator").visible)
            TestDriver.answerAction("1500", "SUCCESS")
            verify(!part(view, "busyIndicator").visible)
            compare(shownButtons(view), ["readyBtn"])
        }

        // The view can open by itself under a finger that was reaching for the list: a tap in
        // its first moments is not acted on.
        function test_tapAsTheViewComesUpIsNotActedOn() {
            TestDriver.settings().popupOnAcceptOrderMode = 0
            TestDriver.feedOrders(TestDriver.ordersPayload([Fx.order("1550", "PENDING", 1)]))
            AppModel.ordersListPresenter.selectedOrder = AppModel.ordersListPresenter.getPresenterForOrderId("1550")
            const view = createTemporaryObject(detailsComponent, root)
            waitForRendering(view)
            mouseClick(part(view, "acceptBtn"))
            compare(root.sent.length, 0)
            TestDriver.advance(view.settleMs)
            mouseClick(part(view, "acceptBtn"))
            compare(root.sent.map(e => e.type), ["orderAcceptRequestEvent"])
        }

        function test_acceptWithTimeFromTheDetails() {
            const s = TestDriver.settings()
            s.popupOnAcceptOrderMode = 2
            s.globalWaitTimeMins = 20
            s.presetWaitTimes = [{ value: 10, label: "10 minutes" }, { value: 5, label: "5 minutes" }]
            const view = detailsFor(Fx.order("1600", "PENDING", 1))
            mouseClick(part(view, "acceptBtn"))
            const popup = screenChoices.popup
            verify(popup)
            compare(popup.objectName, "acceptWithTimePopup")
            tryCompare(popup, "opened", true)
            waitForRendering(popup.contentItem)
            compare(root.sent.length, 0)
            mouseClick(findChild(popup.contentItem, "timeChoice1"))
            compare(root.sent.map(e => [e.type, e.value]), [["orderAcceptRequestEvent", 0]])
            compare(screenChoices.popup, null)
            // The view's buttons stay, disabled, with the spinner until the service answers.
            compare(shownButtons(view), ["acceptBtn", "rejectBtn"])
            verify(!part(view, "acceptBtn").enabled)
            verify(part(view, "busyIndicator").visible)
        }

        function test_rejectAtOnceHidesTheButtons() {
            TestDriver.settings().popupOnRejectOrderMode = 0
            const view = detailsFor(Fx.order("1700", "PENDING", 1))
            mouseClick(part(view, "rejectBtn"))
            compare(root.sent.map(e => [e.type, e.message]), [["orderRejectRequestEvent", ""]])
            compare(shownButtons(view), [])
            verify(part(view, "busyIndicator").visible)
        }

        // A failed answer gives the buttons back so staff can try again.
        function test_failedAnswerRestoresTheButtons() {
            TestDriver.settings().popupOnRejectOrderMode = 0
            const view = detailsFor(Fx.order("1800", "PENDING", 1))
            mouseClick(part(view, "rejectBtn"))
            TestDriver.answerAction("1800", "FAILED")
            compare(shownButtons(view), ["acceptBtn", "rejectBtn"])
            verify(!part(view, "busyIndicator").visible)
        }
    }
}
