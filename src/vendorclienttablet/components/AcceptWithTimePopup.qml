pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// The choice of a preparation time when an order is accepted: the current default first,
// then "ASAP", then the preset times from shortest to longest. A tap chooses and tells the
// opener at once; there is no separate confirm.
ChoicePopup {
    id: popup
    objectName: "acceptWithTimePopup"

    property string orderNumber: ""
    // {value: minutes, label} entries in the order shown.
    property var timeList: StoredSettings.acceptTimeChoices()
    property int selectedTimeMins: 0

    title: orderNumber !== "" ? qsTr("Accept order %1").arg(orderNumber) : qsTr("Accept order")
    subtitle: qsTr("How long until it is ready?")

    function choose(index) {
        selectedTimeMins = timeList[index].value;
        raise("AcceptWithTime");
    }

    Repeater {
        objectName: "timeList"
        model: popup.timeList
        ChoiceButton {
            required property int index
            required property var modelData
            objectName: "timeChoice" + index
            text: modelData.label
            emphasised: index === 0
            onClicked: popup.choose(index)
        }
    }
}
