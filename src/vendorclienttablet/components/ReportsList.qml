pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The column headings and the rows of the report presenter. Shows nothing until a
// presenter is given; from then on later reports replace the rows in place.
Item {
    id: reportsList
    objectName: "reportsList"

    property ProductSummaryListPresenter presenter: null
    property int fontSize: 14
    implicitWidth: 260
    implicitHeight: 260

    function loadData(listPresenter) {
        if (listPresenter)
            presenter = listPresenter;
    }

    state: "landscapeTablet"
    states: [
        State {
            name: "landscapeTablet"
        },
        State {
            name: "portraitTablet"
            PropertyChanges {
                target: columnArea
                spacing: 0
                x: Math.round((reportsList.width - columnArea.width) / 2)
            }
        },
        State {
            name: "landscapePhone"
        },
        State {
            name: "portraitPhone"
        }
    ]

    Rectangle {
        id: headerRect
        objectName: "headerRect"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 44
        // A darker shade of the brand blue: white headings read on it at 4.5:1 and more.
        color: "#04668C"

        Row {
            id: columnArea
            objectName: "columnArea"
            x: 10
            spacing: 0
            height: parent.height
            Heading {
                id: productLabel
                objectName: "productLabel"
                width: Math.floor(headerRect.width * 0.34)
                text: qsTr("Product")
            }
            Heading {
                id: qtyLabel
                objectName: "qtyLabel"
                width: Math.floor(headerRect.width * 0.33)
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Quantity")
            }
            Heading {
                id: valueLabel
                objectName: "valueLabel"
                width: Math.floor(headerRect.width * 0.21)
                horizontalAlignment: Text.AlignRight
                text: qsTr("Value")
            }
        }
    }
    component Heading: Label {
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: reportsList.fontSize
        font.bold: true
        color: "#FFFFFF"
    }

    ListView {
        id: itemList
        objectName: "itemList"
        anchors.top: headerRect.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: reportsList.presenter ? reportsList.presenter.productList : null
        delegate: ReportsRenderer {
            required property var model
            summaryPresenter: model.presenter
        }
        add: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 300
            }
        }
        populate: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 300
            }
        }
        ScrollBar.vertical: ScrollBar {
        }
    }
}
