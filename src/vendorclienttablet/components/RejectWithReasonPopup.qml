pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// The choice of a reason when an order is rejected, from the outlet's stored reasons in
// their stored order. A tap chooses and tells the opener at once.
ChoicePopup {
    id: popup
    objectName: "rejectWithReasonPopup"

    property string orderNumber: ""
    // Copied once, when the pop-up is set up. An empty stored list (a fresh install) first
    // gets the default reasons, as the settings screen gives them, so that an order can be
    // rejected before anyone has opened Settings; like that screen's list edits, they reach
    // storage with the next store of the record.
    property var reasonList: []
    Component.onCompleted: {
        const settings = StoredSettings.fetch();
        const copy = [];
        if (settings) {
            settings.rejectReasons = SettingsEditor.withDefaultReasons(settings.rejectReasons);
            const stored = settings.rejectReasons;
            for (let i = 0; i < stored.length; ++i)
                copy.push(stored[i]);
        }
        reasonList = copy;
    }
    property var selectedReason: undefined

    title: orderNumber !== "" ? qsTr("Reject order %1").arg(orderNumber) : qsTr("Reject order")
    subtitle: reasonList.length > 0 ? qsTr("Why can't you make it?") : qsTr("No reasons are set up. Add them in Settings.")

    function choose(index) {
        selectedReason = reasonList[index];
        raise("RejectWithReason");
    }

    Repeater {
        objectName: "reasonList"
        model: popup.reasonList
        ChoiceButton {
            required property int index
            required property string modelData
            objectName: "reasonChoice" + index
            text: modelData
            onClicked: popup.choose(index)
        }
    }
}
