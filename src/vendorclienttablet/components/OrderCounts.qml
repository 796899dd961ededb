import QtQuick
import com.corvella.vendor
import QtQuick.Controls

// How many new orders wait for staff and how many the kitchen is making, in every layout.
Label {
    id: counts
    objectName: "orderCounts"

    property OrdersListPresenter presenter: null
    readonly property int newCount: presenter ? presenter.newOrderCount : 0
    readonly property int kitchenCount: presenter ? presenter.kitchenOrderCount : 0

    text: qsTr("%1 new · %2 in the kitchen").arg(newCount).arg(kitchenCount)
    font.bold: true
    color: "#263238"
    elide: Text.ElideNone
}
