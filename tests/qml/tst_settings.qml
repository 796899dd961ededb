import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// The settings screen over the shared, stored settings record.
Item {
    id: root
    width: 1280
    height: 800

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item { objectName: "ordersStub" }
    }

    LayoutProbe { id: probe }

    TestCase {
        name: "Settings"
        when: windowShown

        property var view: null
        property QtObject settings: null

        function init() {
            settings = StoredSettings.fetch()
            settings.rejectReasons = []
            settings.presetWaitTimes = []
            settings.orderSoundInterval = 10000
            settings.posIntegrationMode = 0
            settings.alertVolume = 100
            openScreen()
        }
        function cleanup() {
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            root.width = 1280
            root.height = 800
            // A screen that went back by itself slides out; the stack takes no input meanwhile.
            tryCompare(stack, "busy", false)
            while (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
        }
        function openScreen() {
            while (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
            view = stack.push(Qt.resolvedUrl("qrc:/qt/qml/com/corvella/vendor/view/SettingsView.qml"), {}, StackView.Immediate)
            verify(view)
            // The wrapped choices take their places when the frame is laid out; only then
            // are they where a tap would find them.
            waitForRendering(view)
        }
        function control(name) { return findChild(view, name) }
        // Scrolls the form so that `item` can be clicked.
        function reveal(item) {
            const flick = control("settingsFlickable")
            const at = item.mapToItem(flick.contentItem, 0, 0)
            flick.contentY = Math.max(0, Math.min(at.y - 20, flick.contentHeight - flick.height))
            return item
        }
        function click(item) { mouseClick(reveal(item)) }
        function typeInto(field, text) {
            field.text = ""
            click(field)
            for (const c of text)
                keyClick(c)
        }
        function presetLabels() { return settings.presetWaitTimes.map(p => p.label) }
        function clickRow(list, name) {
            const row = findChild(control(list), name)
            verify(row, name)
            click(row)
        }

        function test_opening() {
            compare(view.title, "Settings")
            compare(view.styleName, "mediumLabel")
            compare(settings.rejectReasons, ["Out of stock", "Sold out of food item, please re-order",
                                             "Breakfast has finished for the day"])
            compare(view.state, "tablet")
            verify(findChild(control("soundIntervals"), "choice_10").checked)
        }

        // The new-order notice, as the reports screen shows it: on opening while an order
        // waits, and when one arrives; a tap leads back to the orders.
        function test_new_order_notice() {
            TestDriver.clearOrders()
            openScreen()
            verify(!control("topBar").visible)
            TestDriver.announce("newOrderReadyEvent")
            verify(control("topBar").visible)
            compare(control("headerRow").y, control("topBar").height)
            mouseClick(control("noticeBtn"))
            compare(stack.depth, 1)

            TestDriver.feedOrders(TestDriver.ordersPayload([Fx.order("so-4", "PENDING", 0)]))
            openScreen()
            verify(control("topBar").visible)
            TestDriver.clearOrders()
        }

        function test_defaults_come_back_after_every_reason_is_deleted() {
            const saves = TestDriver.storedSaves()
            for (let i = 0; i < 3; ++i) {
                clickRow("rejectReasonList", "reason_0")
                click(control("delRejectReasonButton"))
            }
            compare(settings.rejectReasons.length, 0)
            compare(TestDriver.storedSaves(), saves, "list edits do not store by themselves")
            openScreen()
            compare(settings.rejectReasons.length, 3)
            compare(settings.rejectReasons[0], "Out of stock")
        }

        function test_defaults_are_stored_with_next_store() {
            click(findChild(control("popupOnRejectOrderMode"), "choice_0"))
            compare(TestDriver.storedSettings().popupOnRejectOrderMode, 0)
            verify(String(TestDriver.storedSettings().rejectReasons).indexOf("Out of stock") !== -1)
        }

        function test_add_preset_data() {
            return [
                { tag: "one minute", text: "1", labels: ["1 minutes", "15 minutes"], field: "" },
                { tag: "kept in order", text: "5", labels: ["5 minutes", "15 minutes"], field: "" },
                { tag: "leading number", text: "20min", labels: ["15 minutes", "20 minutes"], field: "" },
                { tag: "existing", text: "15", labels: ["15 minutes"], field: "15" },
                { tag: "not a number", text: "abc", labels: ["15 minutes"], field: "abc" },
                { tag: "zero", text: "0", labels: ["15 minutes"], field: "0" },
                { tag: "negative", text: "-1", labels: ["15 minutes"], field: "-1" },
                { tag: "beyond 32 bits", text: "4294967311", labels: ["15 minutes"], field: "4294967311" }
            ]
        }

        function test_add_preset(data) {
            settings.presetWaitTimes = [{ value: 15, label: "15 minutes" }]
            typeInto(control("presetField"), data.text)
            verify(control("addPresetWaitTimeButton").enabled)
            click(control("addPresetWaitTimeButton"))
            compare(presetLabels(), data.labels)
            compare(control("presetField").text, data.field)
        }

        function test_presets_ordered_on_opening_and_tap_fills_field() {
            settings.presetWaitTimes = [{ value: 30, label: "30 minutes" }, { value: 5, label: "5 minutes" }]
            openScreen()
            compare(presetLabels(), ["5 minutes", "30 minutes"])
            verify(!control("delPresetWaitTimeButton").enabled)
            verify(!control("addPresetWaitTimeButton").enabled)
            clickRow("presetWaitTimes", "preset_1")
            compare(control("presetField").text, "30")
            verify(control("delPresetWaitTimeButton").enabled)
            click(control("delPresetWaitTimeButton"))
            compare(presetLabels(), ["5 minutes"])
            compare(control("presetField").text, "")
        }

        // The selected row's words read at WCAG 2 AA on its blue, as the others on white.
        function test_selected_reason_is_legible() {
            clickRow("rejectReasonList", "reason_1")
            const texts = Contrast.measure(control("rejectReasonList"))
            compare(texts.length, 3)
            for (const t of texts)
                verify(t.ratio >= 4.5, t.text + " " + t.color + " on " + t.background + ": " + t.ratio.toFixed(2))
        }

        function test_reason_add_clears_field() {
            const add = control("addRejectReasonButton")
            verify(!add.enabled)
            typeInto(control("rejectReasonField"), "Kitchen closed")
            verify(add.enabled)
            click(add)
            compare(control("rejectReasonField").text, "")
            verify(!add.enabled)
            compare(settings.rejectReasons[3], "Kitchen closed")
        }

        function test_move_buttons_data() {
            return [
                { tag: "first", row: 0, up: false, down: true },
                { tag: "middle", row: 1, up: true, down: true },
                { tag: "last", row: 2, up: true, down: false }
            ]
        }

        function test_move_buttons(data) {
            clickRow("rejectReasonList", "reason_" + data.row)
            compare(control("rejectReasonField").text, settings.rejectReasons[data.row])
            compare(control("upReasonButton").enabled, data.up)
            compare(control("downReasonButton").enabled, data.down)
            verify(control("delRejectReasonButton").enabled)
        }

        function test_move_keeps_selection() {
            clickRow("rejectReasonList", "reason_1")
            click(control("upReasonButton"))
            compare(settings.rejectReasons[0], "Sold out of food item, please re-order")
            compare(view.selectedReason, 0)
            verify(!control("upReasonButton").enabled)
            click(control("downReasonButton"))
            click(control("downReasonButton"))
            compare(settings.rejectReasons[2], "Sold out of food item, please re-order")
            verify(!control("downReasonButton").enabled)
        }

        function test_back_key_leaves_data() {
            return [
                { tag: "escape", key: Qt.Key_Escape },
                { tag: "device back", key: Qt.Key_Back }
            ]
        }

        // Also while a text field holds the keyboard focus.
        function test_back_key_leaves(data) {
            typeInto(control("rejectReasonField"), "x")
            verify(control("rejectReasonField").activeFocus)
            keyClick(data.key)
            compare(stack.depth, 1)
        }

        function test_back_button_leaves() {
            click(control("backButton"))
            compare(stack.depth, 1)
        }

        function test_choices_are_stored_at_once_data() {
            return [
                { tag: "sound 20 s", group: "soundIntervals", choice: "choice_20", field: "orderSoundInterval", value: 20000 },
                { tag: "new-order pop-up", group: "popupOnNewOrderMode", choice: "choice_2", field: "popupOnNewOrderMode", value: 2 },
                { tag: "accept pop-up", group: "popupOnAcceptOrderMode", choice: "choice_0", field: "popupOnAcceptOrderMode", value: 0 },
                { tag: "reject pop-up", group: "popupOnRejectOrderMode", choice: "choice_0", field: "popupOnRejectOrderMode", value: 0 },
                { tag: "pos mode", group: "posModes", choice: "choice_1", field: "posIntegrationMode", value: 1 }
            ]
        }

        function test_choices_are_stored_at_once(data) {
            const saves = TestDriver.storedSaves()
            click(findChild(control(data.group), data.choice))
            compare(settings[data.field], data.value)
            compare(TestDriver.storedSaves(), saves + 1)
            compare(Number(TestDriver.storedSettings()[data.field]), data.value)
        }

        function test_switch_is_stored_at_once() {
            settings.showReadyButton = true
            openScreen()
            const toggle = control("showReadyButtonToggle")
            verify(toggle.checked)
            click(toggle)
            compare(settings.showReadyButton, false)
            compare(String(TestDriver.storedSettings().showReadyButton), "false")
        }

        // The volume is stored as staff set it, by key at once and by a drag when it ends, and
        // the alert can be heard at it before an order comes.
        function test_alert_volume() {
            const slider = reveal(control("alertVolumeSlider"))
            const shown = control("alertVolumeText")
            compare(slider.value, 100)
            compare(shown.text, "100 %")
            compare(slider.Accessible.name, "Alert volume")

            const saves = TestDriver.storedSaves()
            slider.forceActiveFocus()
            keyClick(Qt.Key_Left)
            compare(settings.alertVolume, 95)
            compare(TestDriver.storedSaves(), saves + 1)
            compare(Number(TestDriver.storedSettings().alertVolume), 95)

            mouseClick(slider, slider.leftPadding, slider.height / 2)
            compare(settings.alertVolume, 0)
            compare(Number(TestDriver.storedSettings().alertVolume), 0)
            compare(shown.text, "Muted")
            const plays = TestDriver.soundPlays
            const play = control("playAlertButton")
            compare(play.Accessible.name, "Play the alert")
            click(play)
            compare(TestDriver.soundPlays, plays)

            mouseClick(slider, slider.leftPadding + slider.availableWidth / 2, slider.height / 2)
            compare(settings.alertVolume, 50)
            compare(shown.text, "50 %")
            click(play)
            compare(TestDriver.soundPlays, plays + 1)
            compare(TestDriver.soundVolume, 50)
        }

        function test_opening_shows_stored_choices() {
            settings.orderSoundInterval = 7000
            settings.posIntegrationMode = 1
            openScreen()
            const sound = control("soundIntervals")
            for (const s of SettingsEditor.soundIntervalChoices)
                verify(!findChild(sound, "choice_" + s).checked, s)
            verify(findChild(control("posModes"), "choice_1").checked)
        }

        // Every size the screen is shown in: nothing drawn over anything else, every control
        // a fingertip wide, the switch right under its caption.
        function test_layout_data() {
            return [
                { tag: "landscape tablet", mobile: false, w: 1280, h: 800, name: "settings-landscape-tablet", state: "tablet" },
                { tag: "portrait tablet", mobile: true, w: 800, h: 1280, name: "settings-portrait-tablet", state: "tablet" },
                { tag: "portrait phone", mobile: true, w: 360, h: 740, name: "settings-portrait-phone", state: "phone" }
            ]
        }

        function test_layout(data) {
            TestDriver.setDevice(data.mobile ? "AND 6.4.2" : "LNX 6.4.2", data.w, data.h)
            root.width = data.w
            root.height = data.h
            settings.presetWaitTimes = [{ value: 10, label: "10 minutes" }, { value: 20, label: "20 minutes" }]
            openScreen()
            compare(view.state, data.state)
            compare(probe.overlaps(view), [])
            compare(probe.smallTargets(view), [])
            compare(probe.smallRows(control("presetWaitTimes")), [])
            compare(probe.smallRows(control("rejectReasonList")), [])
            const caption = control("readyButtonCaption")
            const toggle = control("showReadyButtonToggle")
            const gap = toggle.mapToItem(view, 0, 0).y - caption.mapToItem(view, 0, caption.height).y
            verify(gap >= 0 && gap <= 8, "switch " + gap + " below its caption")
            const form = control("formColumn")
            verify(control("settingsFlickable").contentHeight >= form.height)
            verify(view.grabToImage(function(result) { result.saveToFile(TestDriver.screenshotDir() + "/" + data.name + ".png") }))
            // The whole form, also the part that needs scrolling.
            verify(form.grabToImage(function(result) { result.saveToFile(TestDriver.screenshotDir() + "/" + data.name + "-form.png") }))
            wait(100)
        }
    
        function test_printerAddress_data() {
            return [
                { tag: "network printer", text: "tcp://192.168.1.40", stored: "tcp://192.168.1.40", problem: false },
                { tag: "USB printer", text: "file:///dev/usb/lp0", stored: "file:///dev/usb/lp0", problem: false },
                { tag: "no printer", text: "", stored: "", problem: false },
                { tag: "a web address", text: "http://printer.lan", stored: "tcp://kept.lan", problem: true }
            ]
        }
        function test_printerAddress(data) {
            settings.printerAddress = "tcp://kept.lan"
            openScreen()
            const field = control("printerAddressField")
            compare(field.text, "tcp://kept.lan")
            typeInto(field, data.text)
            keyClick(Qt.Key_Return)
            compare(settings.printerAddress, data.stored)
            compare(control("printerAddressProblem").visible, data.problem)
            if (!data.problem)
                compare(TestDriver.storedSettings().printerAddress || "", data.stored)
            settings.printerAddress = ""
        }

        function test_printerChoicesAreStored() {
            settings.printerAddress = "tcp://127.0.0.1:9"
            openScreen()
            click(findChild(control("printerPaperWidths"), "choice_58"))
            compare(settings.printerPaperWidth, 58)
            compare(TestDriver.storedSettings().printerPaperWidth, 58)
            settings.printerPaperWidth = 80
            settings.printerAddress = ""
        }

        // The page goes to a port nobody listens on: the section says the printer did not take it.
        function test_testPrintSaysWhatBecameOfThePage() {
            const closed = TestDriver.deadBase().replace(/^https?:/, "tcp:")
            settings.printerAddress = closed
            openScreen()
            const button = control("testPrintButton")
            verify(button.enabled)
            click(button)
            tryVerify(() => control("testPrintResult").text.indexOf("did not take the test page") >= 0, 10000)
            reveal(control("printerSection"))
            waitForRendering(view)
            let saved = false
            root.Window.window.contentItem.grabToImage(result => saved = result.saveToFile(TestDriver.screenshotDir() + "/settings-printer-section.png"))
            tryVerify(() => saved, 5000)
            settings.printerAddress = ""
        }
}
}
