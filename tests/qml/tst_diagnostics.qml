import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor

// The support pop-up's diagnostics: what it shows, the copy for support and the archive.
Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: supportComponent
        SupportPopup {}
    }

    LayoutProbe { id: probe }

    TestCase {
        name: "Diagnostics"
        when: windowShown

        function openDiagnostics() {
            const support = createTemporaryObject(supportComponent, root)
            support.open()
            tryCompare(support, "opened", true)
            mouseClick(findChild(support.contentItem, "diagnosticsToggle"))
            tryVerify(() => findChild(support.contentItem, "diagnosticsSection") !== null)
            return support
        }

        function section(support) {
            return findChild(support.contentItem, "diagnosticsSection")
        }

        function test_shows_what_support_asks_for_data() {
            return [
                { tag: "tablet", mobile: false, w: 1280, h: 800, suffix: "landscape-tablet" },
                { tag: "phone", mobile: true, w: 360, h: 740, suffix: "portrait-phone" }
            ]
        }

        function test_shows_what_support_asks_for(data) {
            const logFolder = TestDriver.installLog(3)
            TestDriver.setDevice(data.mobile ? "AND 6.4.2" : "LNX 6.4.2", data.w, data.h)
            const win = root.Window.window
            win.width = data.w
            win.height = data.h
            root.width = data.w
            root.height = data.h

            const support = openDiagnostics()
            const lines = findChild(support.contentItem, "diagnosticsSummary").text.split("\n")
            verify(lines[0].startsWith("Corvella vendor "), lines[0])
            verify(/^Qt 6\.\d+\.\d+ on \S/.test(lines[1]), lines[1])
            compare(lines[2], "Service: https://api.corvella.example/1.0")
            // Signed out: the last answer, if any, is from an earlier case.
            verify(lines[3].startsWith("Connection: not connected, last answer "), lines[3])
            compare(lines[4], "Queued actions: 0")
            compare(lines[5], "Log folder: " + logFolder)
            // The section fits in the pop-up, over nothing, in the window.
            wait(50)
            compare(probe.overlaps(support.contentItem), [])
            compare(probe.smallTargets(support.contentItem), [])
            verify(support.y >= 0 && support.y + support.height <= win.height, support.y + " " + support.height)
            verify(win.contentItem.grabToImage(function(r) {
                r.saveToFile(TestDriver.screenshotDir() + "/support-diagnostics-" + data.suffix + ".png") }))
            wait(100)

            mouseClick(findChild(support.contentItem, "diagnosticsToggle"))
            tryCompare(support, "height", support.panelHeight)
            support.close()
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            win.width = 1280
            win.height = 800
            root.width = 1280
            root.height = 800
        }

        function test_connection_shows_the_time_of_the_last_answer() {
            const controller = AppModel.appController
            AppModel.appController.initService("staff@outlet.example", "secret")
            controller.startService()
            verify(TestDriver.respond("/orders/menu", 200, JSON.stringify({ vendor_id: "57", is_open: "true", order: [] })))
            tryCompare(controller, "loggedIn", true)
            const support = openDiagnostics()
            const line = findChild(support.contentItem, "diagnosticsSummary").text.split("\n")[3]
            verify(/^Connection: connected, last answer \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC$/.test(line), line)
            controller.stopService()
        }

        function test_copy_holds_the_summary_and_the_last_200_log_lines() {
            TestDriver.installLog(250)
            const support = openDiagnostics()
            mouseClick(findChild(support.contentItem, "copyDiagnosticsButton"))
            const text = TestDriver.clipboardText()
            verify(text.startsWith(section(support).summary + "\n\nLast log lines:\n"))
            const logLines = text.split("\n").filter(l => / corvella\.ui: log line \d+$/.test(l))
            compare(logLines.length, 200)
            verify(logLines[0].endsWith("log line 50"), logLines[0])
            verify(logLines[199].endsWith("log line 249"), logLines[199])
        }

        // The status names the lines that went with the copy, not the most that could.
        function test_copy_names_the_true_count_data() {
            return [
                { tag: "a long log", lines: 250, status: "Copied, with the last 200 log lines." },
                { tag: "a young log", lines: 110, status: "Copied, with the last 110 log lines." },
                { tag: "one line", lines: 1, status: "Copied, with the last log line." }
            ]
        }
        function test_copy_names_the_true_count(data) {
            TestDriver.installLog(data.lines)
            const support = openDiagnostics()
            mouseClick(findChild(support.contentItem, "copyDiagnosticsButton"))
            const copied = TestDriver.clipboardText().split("\n\nLast log lines:\n")[1].split("\n")
            compare(copied.length, Math.min(200, data.lines))
            compare(findChild(support.contentItem, "diagnosticsStatus").text, data.status)
        }

        // An item under `item` (pop-ups in the overlay included) for which `match` holds.
        function itemWhere(item, match) {
            if (match(item))
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = itemWhere(item.children[i], match)
                if (found)
                    return found
            }
            return null
        }

        // Through the folder dialog staff see: its own QML lists the folders (the folder
        // model), a folder is picked and Open saves the archive there.
        function test_archive_is_saved_in_the_folder_picked_in_the_dialog() {
            TestDriver.installLog(5)
            const support = openDiagnostics()
            const folder = TestDriver.scratchFolder("usb-stick")
            const dialog = findChild(section(support), "folderDialog")
            verify(dialog)
            dialog.currentFolder = "file://" + folder.substring(0, folder.lastIndexOf("/"))
            mouseClick(findChild(support.contentItem, "saveDiagnosticsButton"))

            const overlay = support.Overlay.overlay
            let list = null
            tryVerify(() => (list = findChild(overlay, "folderDialogListView")) !== null && list.count > 0, 5000,
                      "the folder dialog shows no folders")
            let stick = null
            for (let i = 0; i < list.count && !stick; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const d = list.itemAtIndex(i)
                if (d && d.fileName === "usb-stick")
                    stick = d
            }
            verify(stick, "usb-stick is not listed")
            mouseClick(stick)
            const open = itemWhere(overlay, i => i.visible && i.text === "Open" && i.clicked !== undefined)
            verify(open, "no Open button")
            mouseClick(open)

            const status = findChild(support.contentItem, "diagnosticsStatus")
            tryVerify(() => status.text.startsWith("Saved "), 5000, status.text)
            const path = status.text.substring("Saved ".length)
            verify(path.startsWith(folder + "/corvella-diagnostics-"), path)
            const name = path.substring(folder.length + 1).replace(".tar.gz", "")
            compare(TestDriver.archiveEntries(path).sort(), [name + "/logs/corvella-vendor.log", name + "/summary.txt"])
        }

        // A folder gone by the time it is saved to (the stick pulled out) saves nothing.
        function test_archive_into_a_missing_folder_is_not_saved() {
            TestDriver.installLog(5)
            const support = openDiagnostics()
            const folder = TestDriver.scratchFolder("usb-stick")
            const missing = section(support).saveTo("file://" + folder + "/not-plugged-in")
            verify(!missing.ok)
            verify(findChild(support.contentItem, "diagnosticsStatus").text.startsWith("Not saved: "))
        }
    }
}
