import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor

// The reasons the reject pop-up offers: the stored ones in their order, and on a fresh
// install (none stored) the settings screen's three defaults, so an order can be rejected
// before anyone has opened Settings.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    Component { id: popupComponent; RejectWithReasonPopup {} }

    TestCase {
        name: "RejectReasons"
        when: windowShown

        function init() {
            TestDriver.reset()
        }

        function storedReasons() {
            // Stored as JSON text.
            return JSON.parse(TestDriver.storedSettings().rejectReasons || "[]")
        }
        function shownReasons(popup) {
            const out = []
            for (let i = 0; findChild(popup.contentItem, "reasonChoice" + i); ++i)
                out.push(findChild(popup.contentItem, "reasonChoice" + i).text)
            return out
        }

        function test_reasons_data() {
            return [
                { tag: "fresh install", stored: [], shown: SettingsEditor.defaultReasons },
                { tag: "stored", stored: ["Closing soon", "Out of milk"], shown: ["Closing soon", "Out of milk"] }
            ]
        }
        function test_reasons(data) {
            const settings = TestDriver.settings()
            settings.rejectReasons = data.stored
            compare(SettingsEditor.defaultReasons.length, 3)
            const popup = createTemporaryObject(popupComponent, root, { orderNumber: "042" })
            popup.open()
            tryCompare(popup, "opened", true)
            waitForRendering(popup.contentItem)
            compare(popup.reasonList, data.shown)
            compare(shownReasons(popup), data.shown)
            // The record holds them now, as after the settings screen's opening.
            compare(settings.rejectReasons, data.shown)

            let chosen = []
            popup.popupEvent.connect(type => chosen.push(type))
            mouseClick(findChild(popup.contentItem, "reasonChoice1"))
            compare(chosen, ["RejectWithReason"])
            compare(popup.selectedReason, data.shown[1])
        }

        // Like the settings screen's list edits, the defaults are not stored by themselves:
        // they go with the next store of the record.
        function test_defaultsWaitForTheNextStore() {
            TestDriver.settings().rejectReasons = []
            TestDriver.saveSettings()
            const popup = createTemporaryObject(popupComponent, root)
            compare(popup.reasonList.length, 3)
            compare(storedReasons(), [])
            StoredSettings.save()
            compare(storedReasons(), SettingsEditor.defaultReasons)
        }
    }
}
