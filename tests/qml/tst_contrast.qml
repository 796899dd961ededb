import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// Every text of the order views reads at WCAG 2 AA against what is painted behind it, in
// every display state, on a tablet and on a phone, and none of them is cut off. The colours
// come from the live item tree (Contrast.measure), never from a copy in this file.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView { id: navigator; anchors.fill: parent }
    Component { id: ordersComponent; OrdersView {} }
    Component { id: tileComponent; OrderRenderer { width: 320 } }
    Component { id: stripComponent; OrdersListMini { width: root.width; height: implicitHeight } }
    Component { id: detailsComponent; OrderDetailsMini { width: root.width * 0.8; height: root.height * 0.8 } }
    Component { id: loginComponent; LoginView {} }
    Component { id: settingsComponent; SettingsView {} }

    // The lowest ratio met by each kind of view, for the log.
    property var lowest: ({})

    TestCase {
        name: "Contrast"
        when: windowShown

        // One order in each display state.
        readonly property var states: [
            { state: "new", order: Fx.order("2001", "PENDING", 4, { note: "NUT ALLERGY" }) },
            { state: "warning", order: Fx.order("2002", "PENDING", 42, { note: "NUT ALLERGY" }) },
            { state: "danger", order: Fx.order("2003", "PENDING", 97, { note: "NUT ALLERGY" }) },
            { state: "topup", order: Fx.order("2004", "TOPUP-PENDING", 10,
                { items: [{ soi_id: "t1", product: "", options: "20.00" }] }) },
            { state: "accepted", order: Fx.order("2005", "ACCEPTED", 300) },
            { state: "ready", order: Fx.order("2006", "READY", 400) },
            { state: "rejected", order: Fx.order("2007", "REJECTED-VENDOR", 500) },
            { state: "rejectedTimeout", order: Fx.order("2008", "REJECTED-TIMEOUT", 600) }
        ]

        function init() {
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
        }
        function cleanup() {
            navigator.clear(StackView.Immediate)
            TestDriver.reset()
            root.width = 1280
            root.height = 800
        }
        function cleanupTestCase() {
            for (const kind in root.lowest)
                console.log("lowest contrast", kind, root.lowest[kind].ratio, root.lowest[kind].at)
        }

        function useDevice(tag) {
            const phone = tag === "phone"
            root.width = phone ? 360 : 1280
            root.height = phone ? 740 : 800
            TestDriver.setDevice(phone ? "AND 6.4.2" : "LNX 6.4.2", root.width, root.height)
        }
        function devices() {
            return [ { tag: "tablet" }, { tag: "phone" } ]
        }
        function feedAll() {
            const settings = TestDriver.settings()
            // The accepted order shows its status words rather than the ready button.
            settings.showReadyButton = false
            TestDriver.feedOrders(TestDriver.ordersPayload(states.map(s => s.order)))
            for (const s of states)
                compare(AppModel.ordersListPresenter.getPresenterForOrderId(s.order.so_id).displayState, s.state)
        }
        function presenterOf(s) {
            return AppModel.ordersListPresenter.getPresenterForOrderId(s.order.so_id)
        }

        // Checks every text under `item` and notes the lowest ratio of `kind`.
        function check(kind, item, where) {
            waitForRendering(item)
            const texts = Contrast.measure(item)
            verify(texts.length > 0, kind + " " + where + ": no text found")
            for (const t of texts) {
                const what = kind + " " + where + " " + t.name + " \"" + t.text + "\" " + t.color
                        + " on " + t.background + ": " + t.ratio.toFixed(2) + " < " + t.required
                verify(t.ratio >= t.required, what)
                verify(!t.truncated, kind + " " + where + " " + t.name + " is cut off: \"" + t.text + "\"")
                const key = kind + (t.name.indexOf("actionButton") >= 0 ? " button labels" : "")
                const known = root.lowest[key]
                if (known === undefined || t.ratio < known.ratio)
                    root.lowest[key] = { ratio: Number(t.ratio.toFixed(2)), at: where + " " + t.name }
            }
        }

        function openOrders() {
            AppModel.appController.initService("cafe@example.com", "pw")
            AppModel.appController.startService()
            TestDriver.respond("/orders/menu", 200, TestDriver.ordersPayload([]))
            TestDriver.respond("/vendors/wait-time", 200, JSON.stringify({ waittime: 15 }))
            navigator.push(ordersComponent, {}, StackView.Immediate)
            feedAll()
            return navigator.currentItem
        }

        // The entries of the real orders screen, connected (white) and after the connection
        // is lost (the list turns light red under the entries that have no colour of their own).
        function test_entries_data() {
            const rows = []
            for (const d of devices()) {
                rows.push({ tag: d.tag + " connected", device: d.tag, lost: false })
                rows.push({ tag: d.tag + " connection lost", device: d.tag, lost: true })
            }
            return rows
        }
        function test_entries(data) {
            useDevice(data.device)
            const view = openOrders()
            if (data.lost) {
                // As the controller's "connectionLostEvent" does, without the minutes of
                // failed polls that would age every order into red.
                view.showConnectionLost(view.lostStatusText)
                TestDriver.advance(view.fadeTicks * view.fadeTickMs)
                verify(!view.connected)
            }
            const list = findChild(view, "itemList")
            for (const s of states) {
                let entry = null
                for (let i = 0; i < list.count && !entry; ++i) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    const item = list.itemAtIndex(i)
                    if (item && item.presenter === presenterOf(s))
                        entry = item
                }
                verify(entry, s.state)
                compare(entry.state, s.state)
                check("entry", entry, data.tag + " " + s.state)
            }
        }

        // The list's header, "Newest first" included, over the screen it heads.
        function test_listHeader() {
            useDevice("tablet")
            const view = openOrders()
            check("list header", findChild(view, "listHeader"), "tablet")
        }

        // The example texts of the empty fields: a placeholder is a text like any other.
        function test_placeholders_data() {
            return [
                { tag: "login", component: loginComponent, fields: ["emailTxt"] },
                { tag: "settings", component: settingsComponent, fields: ["presetField", "rejectReasonField"] }
            ]
        }
        function test_placeholders(data) {
            useDevice("tablet")
            navigator.push(data.component, {}, StackView.Immediate)
            const view = navigator.currentItem
            for (const name of data.fields) {
                const field = findChild(view, name)
                verify(field, name)
                field.text = ""
                verify(field.placeholderText !== "", name)
                if (field.width === 0 || !field.visible)
                    continue
                const shown = Contrast.measure(field).filter(t => t.text === field.placeholderText)
                compare(shown.length, 1, name + ": placeholder not found")
                check("placeholder", field, data.tag + " " + name)
            }
        }

        // Non-text contrast (3:1): each action button's face (3 px in, past its border and its light
        // inner stroke) against the row it sits on, and
        // the focus ring's dark band (3.5 px inside: the white band is for dark screens) against
        // the row, on white, amber and red rows alike.
        function test_edgesOnTheRows_data() { return devices() }
        function test_edgesOnTheRows(data) {
            useDevice(data.tag)
            const view = openOrders()
            const list = findChild(view, "itemList")
            for (const s of states.filter(s => ["new", "warning", "danger", "topup", "accepted"].indexOf(s.state) >= 0)) {
                let entry = null
                for (let i = 0; i < list.count && !entry; ++i) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    const item = list.itemAtIndex(i)
                    if (item && item.presenter === presenterOf(s))
                        entry = item
                }
                verify(entry, s.state)
                waitForRendering(entry)
                for (const name of ["acceptButton", "rejectButton", "cashButton", "readyButton"]) {
                    const button = findChild(entry, name)
                    if (!button.visible)
                        continue
                    const e = Contrast.edge(button.background, 3)
                    note("button edge", data.tag + " " + s.state + " " + name, e)
                    verify(e.ratio >= 3, data.tag + " " + s.state + " " + name + " " + e.inside + " on " + e.outside + ": " + e.ratio.toFixed(2))
                }
                const ring = findChild(entry, "entryFocusRing")
                ring.shown = true
                waitForRendering(entry)
                const e = Contrast.edge(ring, 3.5)
                note("focus ring", data.tag + " " + s.state, e)
                verify(e.ratio >= 3, data.tag + " " + s.state + " focus ring " + e.inside + " on " + e.outside + ": " + e.ratio.toFixed(2))
                ring.shown = false
            }
        }
        function note(kind, where, e) {
            const known = root.lowest[kind]
            if (known === undefined || e.ratio < known.ratio)
                root.lowest[kind] = { ratio: Number(e.ratio.toFixed(2)), at: where + " " + e.inside + " on " + e.outside }
        }

        function test_tiles_data() { return devices() }
        function test_tiles(data) {
            useDevice(data.tag)
            feedAll()
            for (const s of states) {
                const tile = createTemporaryObject(tileComponent, root, { presenter: presenterOf(s) })
                check("tile", tile, data.tag + " " + s.state)
                tile.destroy()
            }
        }

        function test_strip_data() { return devices() }
        function test_strip(data) {
            useDevice(data.tag)
            feedAll()
            const strip = createTemporaryObject(stripComponent, root)
            strip.loadData(AppModel.ordersListPresenter)
            const list = findChild(strip, "miniItemList")
            tryCompare(list, "count", states.length)
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const tile = list.itemAtIndex(i)
                verify(tile)
                check("strip", tile, data.tag + " " + tile.presenter.displayState)
            }
        }

        function test_details_data() { return devices() }
        function test_details(data) {
            useDevice(data.tag)
            feedAll()
            for (const s of states) {
                AppModel.ordersListPresenter.selectedOrder = presenterOf(s)
                const view = createTemporaryObject(detailsComponent, root)
                compare(view.state, s.state)
                check("details", view, data.tag + " " + s.state)
                view.destroy()
            }
        }
    }
}
