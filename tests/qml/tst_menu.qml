import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor

// The menu's entries, its two variants and the support pop-up.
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
        id: menuComponent
        MenuPopup { navigator: stack }
    }
    Component {
        id: supportComponent
        SupportPopup {}
    }

    Component {
        id: ordersScreenStub
        Item {
            property var menu: null
            property var menuVisibleAtLogout: []
            function logout() { menuVisibleAtLogout.push(menu.visible) }
        }
    }

    SignalSpy { id: logoutSpy; signalName: "logoutRequested" }

    LayoutProbe { id: probe }

    TestCase {
        name: "Menu"
        when: windowShown

        function init() {
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            TestDriver.settings().appVersion = "3.1.4"
            while (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
        }

        function openMenu() {
            const menu = createTemporaryObject(menuComponent, root)
            menu.open()
            tryCompare(menu, "opened", true)
            return menu
        }

        function entry(menu, name) {
            const group = menu.state === "portrait" ? "portraitEntries" : "landscapeEntries"
            return findChild(findChild(menu.contentItem, group), name)
        }

        function test_entries_data() {
            return [
                { tag: "close", entry: "closeEntry", screen: "" },
                { tag: "dashboard", entry: "dashboardEntry", screen: "dashboardView" },
                { tag: "done today", entry: "doneTodayEntry", screen: "doneTodayView" },
                { tag: "reports", entry: "reportsEntry", screen: "reportsView" },
                { tag: "settings", entry: "settingsEntry", screen: "settingsView" },
                { tag: "log out", entry: "logoutEntry", screen: "" }
            ]
        }

        // Whatever an entry opens, the menu is gone by the time it opens.
        function test_entries(data) {
            const menu = openMenu()
            let menuVisibleWhenActed = null
            const noteScreen = function() { if (stack.depth > 1) menuVisibleWhenActed = menu.visible }
            const noteLogout = function() { menuVisibleWhenActed = menu.visible }
            stack.currentItemChanged.connect(noteScreen)
            menu.logoutRequested.connect(noteLogout)
            logoutSpy.target = menu
            logoutSpy.clear()

            const target = entry(menu, data.entry)
            mouseClick(target)

            stack.currentItemChanged.disconnect(noteScreen)
            verify(!menu.visible)
            if (data.screen !== "") {
                compare(stack.depth, 2)
                compare(stack.currentItem.objectName, data.screen)
                compare(menuVisibleWhenActed, false)
            } else {
                compare(stack.depth, 1)
            }
            compare(logoutSpy.count, data.entry === "logoutEntry" ? 1 : 0)
            if (data.entry === "logoutEntry")
                compare(menuVisibleWhenActed, false)
        }

        // Opened by the orders screen, log out is that screen's own sign-out, called once
        // with the menu already gone.
        function test_logout_calls_orders_screen() {
            const orders = createTemporaryObject(ordersScreenStub, root)
            const menu = createTemporaryObject(menuComponent, root, { parentView: orders })
            orders.menu = menu
            logoutSpy.target = menu
            logoutSpy.clear()
            menu.open()
            tryCompare(menu, "opened", true)
            mouseClick(entry(menu, "logoutEntry"))
            compare(orders.menuVisibleAtLogout, [false])
            compare(logoutSpy.count, 0)
        }

        function test_entry_order() {
            const menu = openMenu()
            for (const group of ["portraitEntries", "landscapeEntries"]) {
                const container = findChild(menu.contentItem, group)
                const names = []
                for (let i = 0; i < container.children.length; ++i)
                    if (container.children[i].entryName !== undefined)
                        names.push(container.children[i].entryName)
                compare(names[0], "closeEntry")
                compare(names[names.length - 1], "logoutEntry")
                compare(names.length, 6)
            }
        }

        function test_variant_data() {
            return [
                { tag: "landscape window", w: 1280, h: 800, state: "landscape", width: 460 },
                { tag: "portrait window", w: 800, h: 1280, state: "portrait", width: 300 }
            ]
        }

        // Taken once on creation from the window's shape, and the menu centred for it.
        function test_variant(data) {
            TestDriver.setAppSize(data.w, data.h)
            const menu = openMenu()
            compare(menu.state, data.state)
            compare(menu.width, data.width)
            compare(menu.x, Math.round((menu.parent.width - menu.width) / 2))
            compare(menu.y, Math.round((menu.parent.height - menu.height) / 2))
            TestDriver.setAppSize(data.h, data.w)
            wait(0)
            compare(menu.state, data.state)
        }

        function test_version_text() {
            const menu = openMenu()
            compare(findChild(menu.contentItem, "versionLabel").text, "Version 3.1.4")
        }

        function test_support_variants_data() {
            return [
                { tag: "tablet", state: "tablet", w: 551, h: 250, close: 40, sizes: [28, 25, 25, 23] },
                { tag: "phone", state: "phone", w: 310, h: 138, close: 15, sizes: [] }
            ]
        }

        function test_support_variants(data) {
            const support = createTemporaryObject(supportComponent, root, { state: data.state })
            support.open()
            tryCompare(support, "opened", true)
            compare(support.width, data.w)
            compare(support.height, data.h)
            const close = findChild(support.contentItem, "closeButton")
            compare(close.visualSize, data.close)
            compare(close.small, data.state === "phone")
            for (let i = 0; i < data.sizes.length; ++i)
                compare(findChild(support.contentItem, "supportLine" + i).font.pixelSize, data.sizes[i])
            compare(findChild(support.contentItem, "supportLine3").text, "Version 3.1.4")
            for (let i = 0; i < 3; ++i)
                verify(findChild(support.contentItem, "supportLine" + i).text.length > 0)
            mouseClick(close)
            tryCompare(support, "visible", false)
        }

        function test_support_takes_device_kind_by_itself() {
            TestDriver.setDevice("AND 6.4.2", 360, 740)
            const support = createTemporaryObject(supportComponent, root)
            compare(support.state, "phone")
        }

        function test_screenshots_data() {
            return [
                { tag: "tablet", mobile: false, w: 1280, h: 800, suffix: "landscape-tablet" },
                { tag: "phone", mobile: true, w: 360, h: 740, suffix: "portrait-phone" }
            ]
        }

        function test_screenshots(data) {
            TestDriver.setDevice(data.mobile ? "AND 6.4.2" : "LNX 6.4.2", data.w, data.h)
            const win = root.Window.window
            win.width = data.w
            win.height = data.h
            root.width = data.w
            root.height = data.h
            const menu = openMenu()
            wait(50)
            // Nothing drawn over anything else, every control a fingertip wide.
            compare(probe.overlaps(menu.contentItem), [])
            compare(probe.smallTargets(menu.contentItem), [])
            verify(win.contentItem.grabToImage(function(r) { r.saveToFile(TestDriver.screenshotDir() + "/menu-" + data.suffix + ".png") }))
            wait(100)
            menu.close()
            const support = createTemporaryObject(supportComponent, root)
            support.open()
            tryCompare(support, "opened", true)
            wait(50)
            compare(probe.overlaps(support.contentItem), [])
            compare(probe.smallTargets(support.contentItem), [])
            verify(win.contentItem.grabToImage(function(r) { r.saveToFile(TestDriver.screenshotDir() + "/support-" + data.suffix + ".png") }))
            wait(100)
            support.close()
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            win.width = 1280
            win.height = 800
            root.width = 1280
            root.height = 800
        }
    }
}
