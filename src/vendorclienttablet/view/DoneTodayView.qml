pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The orders this tablet saw finish today, the last first, with the day's counts over them
// and a search by order number or customer name. A tap opens a finished order's details,
// which show and change nothing.
Page {
    id: doneView
    objectName: "doneTodayView"

    readonly property DoneTodayPresenter done: AppModel.appController ? AppModel.appController.doneToday : null
    readonly property bool phone: state === "landscapePhone" || state === "portraitPhone"
    property bool listening: true
    property DoneOrderPopup details: null

    state: DeviceInfo.currentState
    states: [
        State {
            name: "landscapeTablet"
        },
        State {
            name: "portraitTablet"
        },
        State {
            name: "landscapePhone"
        },
        State {
            name: "portraitPhone"
        }
    ]

    function goBack(): void {
        closeDetails();
        const nav = StackView.view;
        if (nav && nav.depth > 1 && nav.currentItem === doneView) {
            listening = false;
            nav.pop();
        }
    }

    function showDetails(row: int): DoneOrderPopup {
        closeDetails();
        const model = doneView.done.orders;
        const at = model.index(row, 0);
        const value = role => model.data(at, DoneOrdersModel[role]);
        details = detailsComponent.createObject(Overlay.overlay, {
                "phone": doneView.phone,
                "number": value("NumberRole"),
                "customer": value("CustomerRole"),
                "items": value("ItemsRole"),
                "statusText": value("StatusTextRole"),
                "receivedText": value("ReceivedTextRole"),
                "answeredText": value("AnsweredTextRole"),
                "readyText": value("ReadyTextRole"),
                "late": value("LateRole")
            }) as DoneOrderPopup;
        details.closed.connect(() => doneView.closeDetails());
        details.open();
        return details;
    }

    function closeDetails(): void {
        const closing = details;
        details = null;
        if (closing)
            closing.destroy();
    }

    readonly property Component detailsComponent: Component {
        DoneOrderPopup {
        }
    }

    Shortcut {
        sequences: ["Esc", "Back"]
        context: Qt.WindowShortcut
        enabled: doneView.StackView.status === StackView.Active && !doneView.details
        onActivated: doneView.goBack()
    }

    StackView.onActivating: listening = true
    StackView.onDeactivating: listening = false
    StackView.onRemoved: listening = false

    NewOrderNotice {
        id: notice
        anchors.top: parent.top
        width: parent.width
        listening: doneView.listening
        onBackToOrders: doneView.goBack()
    }

    Rectangle {
        id: header
        objectName: "doneHeader"
        anchors.top: notice.bottom
        width: parent.width
        height: headerFlow.implicitHeight + 20
        color: "#F4F4F4"

        Flow {
            id: headerFlow
            anchors.fill: parent
            anchors.margins: 10
            spacing: 10
            ReportsBackButton {
                objectName: "backButton"
                onClicked: doneView.goBack()
            }
            Label {
                objectName: "title"
                height: 48
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Done today")
                font.pixelSize: doneView.phone ? 22 : 28
                font.bold: true
                color: "#0584B4"
                Accessible.role: Accessible.Heading
            }
            TouchField {
                id: search
                objectName: "searchField"
                width: doneView.phone ? headerFlow.width : Math.min(360, headerFlow.width - 300)
                placeholderText: qsTr("Search by number or name")
                Accessible.name: qsTr("Search finished orders")
                inputMethodHints: Qt.ImhNoPredictiveText
                text: doneView.done ? doneView.done.filter : ""
                onTextEdited: doneView.done.filter = text
            }
        }
    }

    Flow {
        id: counts
        objectName: "counts"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 10
        spacing: 8

        Figure {
            objectName: "acceptedFigure"
            label: qsTr("Accepted")
            value: doneView.done ? String(doneView.done.acceptedCount) : ""
        }
        Figure {
            objectName: "rejectedFigure"
            label: qsTr("Rejected")
            value: doneView.done ? String(doneView.done.rejectedCount) : ""
        }
        Figure {
            objectName: "expiredFigure"
            label: qsTr("Expired")
            value: doneView.done ? String(doneView.done.expiredCount) : ""
        }
        Figure {
            objectName: "cashFigure"
            label: qsTr("Cash confirmed")
            value: doneView.done ? String(doneView.done.cashConfirmedCount) : ""
        }
        Figure {
            objectName: "medianFigure"
            label: qsTr("Median time to answer")
            value: doneView.done ? doneView.done.medianAnswerText : ""
        }
        Figure {
            objectName: "inTimeFigure"
            label: qsTr("Answered within 30 s")
            value: doneView.done ? doneView.done.answeredInTimeText : ""
        }
        Figure {
            objectName: "lateFigure"
            label: qsTr("Late")
            value: doneView.done ? String(doneView.done.lateCount) : ""
        }
    }

    component Figure: Rectangle {
        id: figure
        property string label
        property string value
        width: doneView.phone ? (counts.width - counts.spacing) / 2 : 165
        height: figureColumn.implicitHeight + 12
        radius: 6
        color: "#FFFFFF"
        border.color: "#CFD8DC"
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value
        Column {
            id: figureColumn
            anchors.centerIn: parent
            width: parent.width - 12
            Label {
                width: parent.width
                text: figure.value
                font.pixelSize: doneView.phone ? 20 : 24
                font.bold: true
                color: "#263238"
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                width: parent.width
                text: figure.label
                font.pixelSize: 13
                color: "#455A64"
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    ListView {
        id: list
        objectName: "doneList"
        anchors.top: counts.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: doneView.done ? doneView.done.orders : null
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Finished orders")

        Label {
            objectName: "emptyText"
            anchors.centerIn: parent
            visible: list.count === 0
            text: search.text.length > 0 ? qsTr("No finished order matches") : qsTr("No finished orders yet today")
            color: "#455A64"
            font.pixelSize: 18
        }

        delegate: Item {
            id: row
            required property int index
            required property string number
            required property string customer
            required property string items
            required property string statusText
            required property string finalStatus
            required property string timesText
            required property bool late

            objectName: "doneRow_" + number
            width: ListView.view.width
            height: Math.max(56, rowContent.implicitHeight + 16)

            AccessibleButton {
                id: rowButton
                objectName: "doneRowButton"
                anchors.fill: parent
                padding: 0
                flat: true
                Accessible.name: qsTr("Order %1, %2, %3").arg(row.number).arg(row.customer).arg(row.statusText)
                onClicked: doneView.showDetails(row.index)
                background: Rectangle {
                    color: rowButton.pressed ? "#ECEFF1" : (row.index % 2 ? "#FAFAFA" : "#FFFFFF")
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: "#E0E0E0"
                    }
                }
            }
            Column {
                id: rowContent
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                width: parent.width - 24
                spacing: 2
                readonly property real rest: width - numberText.width - statusLabel.width - 3 * firstLine.spacing
                Row {
                    id: firstLine
                    width: parent.width
                    spacing: 12
                    Label {
                        id: numberText
                        width: 64
                        text: row.number
                        font.pixelSize: 22
                        font.bold: true
                        color: "#263238"
                    }
                    Label {
                        width: doneView.phone ? rowContent.rest + firstLine.spacing : rowContent.rest * 0.25
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.customer
                        font.pixelSize: 17
                        elide: Text.ElideRight
                        color: "#263238"
                    }
                    Label {
                        visible: !doneView.phone
                        width: rowContent.rest * 0.4
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.items
                        font.pixelSize: 15
                        elide: Text.ElideRight
                        color: "#455A64"
                    }
                    Label {
                        id: statusLabel
                        objectName: "rowStatus"
                        width: doneView.phone ? 150 : 140
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: doneView.phone ? Text.AlignRight : Text.AlignLeft
                        text: row.statusText + (row.late ? " · " + qsTr("late") : "")
                        font.pixelSize: 15
                        font.bold: true
                        elide: Text.ElideRight
                        color: row.finalStatus === "READY" ? "#2E7D32" : (row.finalStatus === "PAYMENT-RECEIVED" ? "#1565C0" : "#C62828")
                    }
                    Label {
                        visible: !doneView.phone
                        width: rowContent.rest * 0.35
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.timesText
                        font.pixelSize: 14
                        color: "#455A64"
                        elide: Text.ElideRight
                    }
                }
                Label {
                    visible: doneView.phone
                    width: parent.width
                    text: row.timesText
                    font.pixelSize: 14
                    color: "#455A64"
                    elide: Text.ElideRight
                }
            }
        }
    }
}
