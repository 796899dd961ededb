pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// One report row: description, quantity and amount. Rows whose description names a total
// stand out bold and darker than the product rows.
Rectangle {
    id: row
    objectName: "reportsRenderer"

    property ProductSummaryPresenter summaryPresenter: null
    // The area that holds the rows; its shape decides the variant and the row's width.
    property Item rowArea: ListView.view ? ListView.view : parent
    readonly property string styleName: DeviceInfo.isTablet ? "defaultCenteredLabelStyle" : "defaultCenteredLabelStylePhone"
    readonly property bool isTotal: descriptionText.indexOf("Total") !== -1
    readonly property string descriptionText: summaryPresenter ? summaryPresenter.productDescription : ""
    readonly property color textColor: isTotal ? "#222222" : "#555555"
    property int fontSize: styleName === "defaultCenteredLabelStyle" ? 18 : 14

    // Quantity in its shortest form (3, 2.5); amount with exactly two decimals, no sign; both
    // written the way the language in use writes numbers.
    function quantityText(count) {
        return Number(count).toLocaleString(Qt.locale(), "g", 12);
    }
    function amountText(total) {
        return Number(total).toLocaleString(Qt.locale(), "f", 2);
    }

    state: rowArea && rowArea.width > rowArea.height ? "horizontal" : "vertical"
    states: [
        State {
            name: "horizontal"
        },
        State {
            name: "vertical"
        }
    ]

    width: Math.max(80, rowArea ? rowArea.width : 0)
    // Made 110 high; the measured height then becomes the row's height.
    readonly property int measuredHeight: Math.floor(productDescLabel.implicitHeight * (state === "vertical" ? 2 : 1) + 2 * (15 + 7))
    height: 110
    Component.onCompleted: height = Qt.binding(() => measuredHeight)
    color: "#FFFFFF"

    component Field: Label {
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: row.fontSize
        font.bold: row.isTotal
        color: row.textColor
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    Field {
        id: productDescLabel
        objectName: "productDescLabel"
        x: 10
        width: Math.floor(row.width * 0.34)
        text: row.descriptionText
        wrapMode: row.state === "vertical" ? Text.WordWrap : Text.NoWrap
        maximumLineCount: 2
    }
    Field {
        id: qtyLabel
        objectName: "qtyLabel"
        x: productDescLabel.x + productDescLabel.width
        width: Math.floor(row.width * 0.33)
        horizontalAlignment: Text.AlignHCenter
        text: row.summaryPresenter ? row.quantityText(row.summaryPresenter.productCount) : ""
    }
    Field {
        id: amtLabel
        objectName: "amtLabel"
        x: qtyLabel.x + qtyLabel.width
        width: Math.floor(row.width * 0.21)
        horizontalAlignment: Text.AlignRight
        text: row.summaryPresenter ? row.amountText(row.summaryPresenter.totalSales) : ""
    }

    Rectangle {
        objectName: "rightRule"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 2
        color: "#E6E6E6"
    }
    Rectangle {
        objectName: "bottomRule"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 2
        color: "#E6E6E6"
    }
}
