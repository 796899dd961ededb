import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor
import "OrderFixtures.js" as Fx

// An order's note stands out in every view of the order: the list entry, the tile and the
// details each show it in a box of its own, and an allergy note in red with "Allergy" before
// it, also for a screen reader; an order without a note gives the box no room.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    Component { id: entryComponent; OrderPreviewItemRenderer { width: root.width } }
    Component { id: tileComponent; OrderRenderer { width: 320 } }
    Component { id: detailsComponent; OrderDetailsMini { width: 1000; height: 640 } }

    TestCase {
        name: "OrderNote"
        when: windowShown

        function init() {
            TestDriver.reset()
        }

        function viewOf(kind, presenter) {
            if (kind === "details") {
                AppModel.ordersListPresenter.selectedOrder = presenter
                return createTemporaryObject(detailsComponent, root)
            }
            return createTemporaryObject(kind === "entry" ? entryComponent : tileComponent, root, { presenter: presenter })
        }

        function test_note_data() {
            const rows = []
            const notes = [
                { tag: "allergy", note: "peanut allergy", allergy: true },
                { tag: "plain", note: "Can I get a carry tray?", allergy: false },
                { tag: "none", note: "", allergy: false }
            ]
            for (const kind of ["entry", "tile", "details"]) {
                for (const n of notes)
                    rows.push({ tag: kind + ", " + n.tag, kind: kind, note: n.note, allergy: n.allergy })
            }
            return rows
        }
        function test_note(data) {
            // Red after 90 s: the note keeps its own colours on the coloured background.
            const json = Fx.order("3100", "PENDING", 95, { note: data.note })
            TestDriver.feedOrders(TestDriver.ordersPayload([json]))
            const presenter = AppModel.ordersListPresenter.getPresenterForOrderId("3100")
            compare(presenter.noteIsAllergy, data.allergy)
            const view = viewOf(data.kind, presenter)
            waitForRendering(view)
            const box = findChild(view, "notesLabel")
            verify(box)
            if (data.note === "") {
                verify(!box.visible)
                return
            }
            verify(box.visible)
            verify(box.height > 0)
            compare(findChild(box, "noteText").text, "NOTE: " + data.note)
            compare(findChild(box, "allergyLabel").visible, data.allergy)
            compare(findChild(box, "allergyLabel").text, "Allergy")
            compare(findChild(box, "noteMark").text, data.allergy ? "⚠" : "✎")
            compare(box.Accessible.name, (data.allergy ? "Allergy: " : "") + "NOTE: " + data.note)
            // Tinted, and red only for an allergy: it never reads as the row around it.
            verify(!Qt.colorEqual(box.color, StateColorModel.urgentFill))
            compare(box.border.color.r > 0.6 && box.border.color.g < 0.3, data.allergy)
            verify(box.y >= 0 && box.y + box.height <= view.height, box.y + " " + box.height)
        }

        // A note that comes with a later answer changes the mark on a view already shown.
        function test_markFollowsTheNote() {
            TestDriver.feedOrders(TestDriver.ordersPayload([Fx.order("3200", "PENDING", 5, { note: "extra hot" })]))
            const presenter = AppModel.ordersListPresenter.getPresenterForOrderId("3200")
            const entry = viewOf("entry", presenter)
            const box = findChild(entry, "notesLabel")
            verify(!findChild(box, "allergyLabel").visible)
            presenter.note = "extra hot, gluten free"
            verify(findChild(box, "allergyLabel").visible)
            compare(box.Accessible.name, "Allergy: NOTE: extra hot, gluten free")
        }
    }
}
