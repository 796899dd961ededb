import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The order entry of the orders list: its variants, and what its buttons send under the
// accept and reject settings, against real order presenters from a merged orders answer.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    // The orders screen owns the choice pop-ups; here the test stands in for it.
    OrderChoices { id: screenChoices }
    Component { id: entryComponent; OrderPreviewItemRenderer { width: root.width; choices: screenChoices } }
    Component { id: listComponent; OrdersList { width: root.width; height: 300 } }

    property var sent: []
    Connections {
        target: AppModel.ordersListPresenter
        function onEventDispatched(type, payload) {
            if (type.indexOf("RequestEvent") > 0)
                root.sent.push({ type: type, value: payload.value, message: payload.message })
        }
    }

    TestCase {
        name: "OrderEntry"
        when: windowShown

        function init() {
            screenChoices.end()
            TestDriver.reset()
            root.sent = []
        }

        function entryFor(orderJson) {
            TestDriver.feedOrders(TestDriver.ordersPayload([orderJson]))
            const presenter = AppModel.ordersListPresenter.getPresenterForOrderId(orderJson.so_id)
            verify(presenter)
            const entry = createTemporaryObject(entryComponent, root, { presenter: presenter })
            verify(entry)
            waitForRendering(entry)
            return entry
        }
        function part(entry, name) {
            const item = findChild(entry, name)
            verify(item, name)
            return item
        }
        function shownButtons(entry) {
            return ["acceptButton", "rejectButton", "cashButton", "readyButton"]
                .filter(n => part(entry, n).visible)
        }

        // Text colours as the state colour model gives them for each state.
        function test_variants_data() {
            const c = StateColorModel
            return [
                { tag: "new", status: "PENDING", age: 5, state: "new", buttons: ["acceptButton", "rejectButton"], bg: "#ffffff", text: String(c.defaultText), statusShown: false },
                { tag: "amber after 30 s", status: "PENDING", age: 40, state: "warning", buttons: ["acceptButton", "rejectButton"], bg: "#f3c33f", text: String(c.alertText), statusShown: false },
                { tag: "red after 90 s", status: "PENDING", age: 95, state: "danger", buttons: ["acceptButton", "rejectButton"], bg: "#f75f76", text: String(c.urgentText), statusShown: false },
                { tag: "top-up", status: "TOPUP-PENDING", age: 5, state: "topup", buttons: ["cashButton"], bg: "#ffffff", text: String(c.defaultText), statusShown: false },
                { tag: "accepted, ready on", status: "ACCEPTED", age: 5, state: "accepted", buttons: ["readyButton"], bg: "#00000000", text: String(c.defaultText), statusShown: false },
                { tag: "accepted, ready off", status: "ACCEPTED", age: 5, readyOff: true, state: "accepted", buttons: [], bg: "#00000000", text: String(c.defaultText), statusShown: true, statusText: "ACCEPTED", statusColor: String(c.acceptedText) },
                { tag: "ready", status: "READY", age: 5, state: "ready", buttons: [], bg: "#00000000", text: String(c.defaultText), statusShown: true, statusText: "READY", statusColor: String(c.acceptedText) },
                { tag: "rejected", status: "REJECTED-VENDOR", age: 5, state: "rejected", buttons: [], bg: "#00000000", text: String(c.defaultText), statusShown: true, statusText: "REJECTED", statusColor: String(c.rejectedText) },
                { tag: "expired", status: "REJECTED-TIMEOUT", age: 5, state: "rejectedTimeout", buttons: [], bg: "#00000000", text: String(c.defaultText), statusShown: true, statusText: "TIMEOUT", statusColor: String(c.rejectedTimeoutText) }
            ]
        }
        function test_variants(data) {
            if (data.readyOff)
                TestDriver.settings().showReadyButton = false
            const entry = entryFor(Fx.order("100" + data.age, data.status, data.age))
            compare(entry.state, data.state)
            compare(shownButtons(entry), data.buttons)
            compare(String(part(entry, "entryBackground").color), data.bg)
            compare(String(part(entry, "orderIdLabel").color), data.text)
            compare(part(entry, "statusLabel").visible, data.statusShown)
            if (data.statusShown) {
                compare(part(entry, "statusLabel").text, data.statusText)
                compare(String(part(entry, "statusLabel").color), data.statusColor)
            }
            compare(part(entry, "orderIdLabel").text, ("100" + data.age).slice(-3))
            compare(part(entry, "nameLabel").text, "Sam Lee")
            if (data.state !== "topup")
                compare(part(entry, "productsLabel").text, "Flat white - Large, Oat milk\nBanana bread")
        }

        function test_noteTakesRoomOnlyWhenPresent() {
            const withNote = entryFor(Fx.order("2001", "PENDING", 1, { note: "No sugar" }))
            compare(part(withNote, "notesLabel").text, "NOTE: No sugar")
            verify(part(withNote, "notesLabel").visible)
            const without = entryFor(Fx.order("2002", "PENDING", 1))
            verify(!part(without, "notesLabel").visible)
        }

        // The entry keeps its height whatever its variant, so the list never jumps.
        function test_noLayoutJumpBetweenVariants() {
            const entry = entryFor(Fx.order("3001", "PENDING", 1))
            const before = entry.height
            TestDriver.answerAction("3001", "SUCCESS")
            part(entry, "acceptButton")
            entry.presenter.status = "ACCEPTED"
            compare(entry.state, "accepted")
            compare(entry.height, before)
            entry.presenter.status = "READY"
            compare(entry.height, before)
        }

        // Every entry's columns sit at the same x whatever its variant and text lengths,
        // and under the list header's captions.
        function test_columnsLineUpAcrossVariants() {
            const entries = [
                entryFor(Fx.order("3101", "PENDING", 1)),
                entryFor(Fx.order("3102", "TOPUP-PENDING", 1, { items: [{ soi_id: "t", product: "", options: "250.00" }] })),
                entryFor(Fx.order("3103", "PENDING", 40, { items: [{ soi_id: "l", product: "Iced caramel macchiato with an extra shot", options: "Large, Oat milk, Half sweet, Extra ice" }] })),
                entryFor(Fx.order("3104", "ACCEPTED", 1)),
                entryFor(Fx.order("3105", "REJECTED-VENDOR", 1))
            ]
            const ageX = entries.map(e => part(e, "ageLabel").mapToItem(root, 0, 0).x)
            const nameX = entries.map(e => part(e, "nameLabel").mapToItem(root, 0, 0).x)
            for (let i = 1; i < entries.length; ++i) {
                compare(ageX[i], ageX[0], "age of entry " + i)
                compare(nameX[i], nameX[0], "name of entry " + i)
            }
            const list = createTemporaryObject(listComponent, root)
            waitForRendering(list)
            compare(part(list, "waitingHeader").mapToItem(root, 0, 0).x, ageX[0])
        }

        function test_accept_data() {
            return [
                { tag: "mode 0", mode: 0, wait: 15, sends: [0] },
                { tag: "mode 1", mode: 1, wait: 15, sends: [15] },
                { tag: "mode 1 with ASAP wait", mode: 1, wait: 0, sends: [0] },
                { tag: "unknown mode", mode: 7, wait: 15, sends: [] }
            ]
        }
        function test_accept(data) {
            const s = TestDriver.settings()
            s.popupOnAcceptOrderMode = data.mode
            s.globalWaitTimeMins = data.wait
            const entry = entryFor(Fx.order("4001", "PENDING", 1))
            mouseClick(part(entry, "acceptButton"))
            compare(root.sent.map(e => e.value), data.sends)
            root.sent.forEach(e => compare(e.type, "orderAcceptRequestEvent"))
            compare(part(entry, "spinner").visible, data.sends.length > 0)
            compare(part(entry, "acceptButton").enabled, data.sends.length === 0)
            compare(screenChoices.popup, null)
        }

        function test_acceptWithChosenTime_data() {
            return [
                { tag: "presets of staff's own", presets: [{ value: 10, label: "10 minutes" }, { value: 5, label: "5 minutes" }],
                  labels: ["20 minutes (current default).", "ASAP", "5 minutes", "10 minutes"] },
                { tag: "the presets of a fresh install", presets: null,
                  labels: ["20 minutes (current default).", "ASAP", "5 minutes", "10 minutes", "15 minutes", "20 minutes", "30 minutes"] }
            ]
        }
        function test_acceptWithChosenTime(data) {
            const s = TestDriver.settings()
            s.popupOnAcceptOrderMode = 2
            s.globalWaitTimeMins = 20
            if (data.presets)
                s.presetWaitTimes = data.presets
            const entry = entryFor(Fx.order("4002", "PENDING", 1))
            mouseClick(part(entry, "acceptButton"))
            const popup = screenChoices.popup
            verify(popup)
            tryCompare(popup, "opened", true)
            waitForRendering(popup.contentItem)
            compare(popup.timeList.map(c => c.label), data.labels)
            compare(root.sent.length, 0)
            mouseClick(findChild(popup.contentItem, "timeChoice3"))
            compare(root.sent.length, 1)
            compare(root.sent[0].value, 10)
            compare(screenChoices.popup, null)
            verify(part(entry, "spinner").visible)
        }

        function test_closingAChoicePopupSendsNothing_data() {
            return [
                { tag: "accept pop-up", button: "acceptButton", setting: "popupOnAcceptOrderMode", mode: 2, popup: "acceptWithTimePopup" },
                { tag: "reject pop-up", button: "rejectButton", setting: "popupOnRejectOrderMode", mode: 1, popup: "rejectWithReasonPopup" }
            ]
        }
        function test_closingAChoicePopupSendsNothing(data) {
            TestDriver.settings()[data.setting] = data.mode
            const entry = entryFor(Fx.order("5001", "PENDING", 1))
            mouseClick(part(entry, data.button))
            const popup = screenChoices.popup
            verify(popup)
            compare(popup.objectName, data.popup)
            tryCompare(popup, "opened", true)
            waitForRendering(popup.contentItem)
            mouseClick(findChild(popup.contentItem, "closeBtn"))
            compare(root.sent.length, 0)
            compare(screenChoices.popup, null)
            verify(part(entry, "acceptButton").enabled)
            verify(part(entry, "rejectButton").enabled)
            verify(!part(entry, "spinner").visible)
        }

        // Like every action, a reject at once holds the order until its answer.
        function test_rejectAtOnceHoldsTheOrder() {
            TestDriver.settings().popupOnRejectOrderMode = 0
            const entry = entryFor(Fx.order("6001", "PENDING", 1))
            mouseClick(part(entry, "rejectButton"))
            compare(root.sent.length, 1)
            compare(root.sent[0].type, "orderRejectRequestEvent")
            compare(root.sent[0].message, "")
            verify(part(entry, "spinner").visible)
            verify(!part(entry, "acceptButton").enabled)
            mouseClick(part(entry, "acceptButton"))
            compare(root.sent.length, 1)
        }

        function test_rejectWithChosenReason() {
            const s = TestDriver.settings()
            s.popupOnRejectOrderMode = 1
            s.rejectReasons = ["Out of stock", "Closing soon"]
            const entry = entryFor(Fx.order("6002", "PENDING", 1))
            mouseClick(part(entry, "rejectButton"))
            const popup = screenChoices.popup
            tryCompare(popup, "opened", true)
            waitForRendering(popup.contentItem)
            mouseClick(findChild(popup.contentItem, "reasonChoice1"))
            compare(root.sent.length, 1)
            compare(root.sent[0].message, "Closing soon")
            verify(part(entry, "spinner").visible)
        }

        function test_buttonPressIsNeverAnItemClick() {
            TestDriver.settings().popupOnAcceptOrderMode = 0
            const entry = entryFor(Fx.order("7001", "PENDING", 1))
            let clicks = 0
            entry.itemClicked.connect(() => ++clicks)
            mouseClick(part(entry, "acceptButton"))
            mouseClick(part(entry, "rejectButton"))
            compare(clicks, 0)
            mouseClick(entry, 40, 20)
            compare(clicks, 1)
        }

        function test_failedAcceptStaysNewAndUsable() {
            TestDriver.settings().popupOnAcceptOrderMode = 0
            const entry = entryFor(Fx.order("8001", "PENDING", 1))
            mouseClick(part(entry, "acceptButton"))
            verify(!part(entry, "acceptButton").enabled)
            TestDriver.answerAction("8001", "FAILED")
            compare(entry.state, "new")
            verify(part(entry, "acceptButton").enabled)
            verify(part(entry, "rejectButton").enabled)
            verify(!part(entry, "spinner").visible)
        }

        function test_topupConfirmedShowsReadyWithoutButtons() {
            const entry = entryFor(Fx.order("9001", "TOPUP-PENDING", 1, {
                items: [{ soi_id: "1", product: "", options: "20.00" }] }))
            compare(part(entry, "productsLabel").text, "CASH TOP-UP REQUEST OF $20.00")
            mouseClick(part(entry, "cashButton"))
            compare(root.sent.map(e => e.type), ["orderTopupRequestEvent"])
            TestDriver.answerAction("9001", "SUCCESS")
            compare(entry.state, "ready")
            compare(shownButtons(entry), [])
            verify(!part(entry, "spinner").visible)
        }

        // Ready holds the order too, and its answer ends the busy display.
        function test_readyIsBusyUntilItsAnswer() {
            const entry = entryFor(Fx.order("9101", "ACCEPTED", 1))
            mouseClick(part(entry, "readyButton"))
            compare(root.sent.map(e => e.type), ["orderReadyRequestEvent"])
            verify(part(entry, "spinner").visible)
            verify(!part(entry, "readyButton").enabled)
            TestDriver.answerAction("9101", "SUCCESS")
            compare(entry.state, "ready")
            verify(!part(entry, "spinner").visible)
        }

        // A failed attempt is no answer: the row stays busy, says what waits in the buttons'
        // place, and offers nothing until the final answer.
        function test_failedAttemptSaysWhatWaits_data() {
            return [
                { tag: "accept in 15", status: "PENDING", button: "acceptButton", mode: 1, wait: 15,
                  text: "Accepted, 15 min – waiting to send" },
                { tag: "accept at once", status: "PENDING", button: "acceptButton", mode: 0, wait: 15,
                  text: "Accepted – waiting to send" },
                { tag: "reject", status: "PENDING", button: "rejectButton", mode: 0, wait: 0,
                  text: "Rejected – waiting to send" },
                { tag: "ready", status: "ACCEPTED", button: "readyButton", mode: 0, wait: 0,
                  text: "Ready – waiting to send" },
                { tag: "cash", status: "TOPUP-PENDING", button: "cashButton", mode: 0, wait: 0,
                  text: "Cash received – waiting to send" }
            ]
        }
        function test_failedAttemptSaysWhatWaits(data) {
            const s = TestDriver.settings()
            s.popupOnAcceptOrderMode = data.mode
            s.popupOnRejectOrderMode = 0
            s.globalWaitTimeMins = data.wait
            const entry = entryFor(Fx.order("9201", data.status, 1))
            mouseClick(part(entry, data.button))
            compare(root.sent.length, 1)
            verify(!part(entry, "waitingLabel").visible)
            TestDriver.failAttempt("9201")
            compare(part(entry, "waitingLabel").text, data.text)
            verify(part(entry, "waitingLabel").visible)
            verify(part(entry, "spinner").visible)
            compare(shownButtons(entry), [])
            verify(!entry.acceptKey())
            verify(!entry.rejectKey())
            TestDriver.answerAction("9201", "FAILED")
            verify(!part(entry, "waitingLabel").visible)
            verify(!part(entry, "spinner").visible)
            verify(shownButtons(entry).indexOf(data.button) >= 0)
        }
    }
}
