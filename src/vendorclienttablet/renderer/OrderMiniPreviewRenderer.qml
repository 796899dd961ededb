import QtQuick
import com.corvella.vendor

// The tile of the compact order strip: number, item count, customer and age in a column
// centred on the order's background, with nothing to press.
OrderRenderer {
    id: mini
    objectName: "orderMiniTile_" + (presenter ? presenter.so_id : "")
    compact: true
    // The strip sets its height; this is only the height it prefers.
    implicitHeight: isTabletMode ? 150 : 110
}
