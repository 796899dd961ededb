import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtWebEngine
import com.corvella.vendor
import vendorclientdashboard

// The vendor's dashboard page from the public web site. The browser is drawn over the
// whole window, outside this screen's layout, and is taken away before the screen goes.
Page {
    id: dashboardView
    objectName: "dashboardView"

    property string address: ""
    property bool busy: false
    property bool hasVendor: false
    property Item browser: null
    property int lastLoadStatus: -1
    readonly property var hostWindow: Window.window

    function placeBrowser(offset) {
        if (!browser || !hostWindow)
            return;
        const top = Math.round(webView.mapToItem(null, 0, 0).y) + offset;
        browser.x = 0;
        browser.y = top;
        browser.width = hostWindow.width;
        browser.height = Math.max(0, hostWindow.height - top);
    }

    function createBrowser() {
        if (browser || !hasVendor || !hostWindow)
            return;
        busy = true;
        browser = browserComponent.createObject(hostWindow.contentItem);
        placeBrowser(40);
        browser.url = address;
    }

    function disposeBrowser() {
        if (!browser)
            return;
        const gone = browser;
        browser = null;
        gone.visible = false;
        gone.x = 0;
        gone.y = 0;
        gone.width = 0;
        gone.height = 0;
        gone.parent = null;
        gone.destroy();
    }

    function leave() {
        disposeBrowser();
        const nav = StackView.view;
        if (nav && nav.depth > 1 && nav.currentItem === dashboardView)
            nav.pop();
    }

    Component.onCompleted: {
        state = DeviceInfo.currentDevice;
        address = DashboardAddress.url(StoredSettings.fetch().vendorId);
        hasVendor = address !== "";
        createBrowser();
    }
    onHostWindowChanged: createBrowser()
    Component.onDestruction: disposeBrowser()
    StackView.onRemoved: disposeBrowser()

    onWidthChanged: if (state === "phone")
        placeBrowser(0)
    onHeightChanged: if (state === "phone")
        placeBrowser(0)

    // The device back key, and Escape on a desktop. Caught for the whole window, so it
    // works while the page holds the keyboard focus.
    Shortcut {
        sequences: ["Esc", "Back"]
        context: Qt.WindowShortcut
        enabled: dashboardView.StackView.status === StackView.Active || !dashboardView.StackView.view
        onActivated: dashboardView.leave()
    }

    states: [
        State {
            name: "phone"
            PropertyChanges {
                target: headerRow
                height: 50
            }
        },
        State {
            name: "tablet"
            PropertyChanges {
                target: headerRow
                height: 70
            }
        }
    ]

    Component {
        id: browserComponent
        WebEngineView {
            objectName: "dashboardBrowser"
            z: 100000
            onLoadingChanged: function (request) {
                dashboardView.lastLoadStatus = request.status;
                // A failed load also ends the loading, and leaves the indicator showing.
                if (request.status === WebEngineView.LoadSucceededStatus)
                    dashboardView.busy = false;
            }
            onCertificateError: function (error) {
                if (CertificateChainCheck.accepts(error, DashboardAddress.trustedCertificates()))
                    error.acceptCertificate();
                else
                    error.rejectCertificate();
            }
        }
    }

    NewOrderNotice {
        id: newOrderNotice
        anchors.top: parent.top
        width: parent.width
        listening: dashboardView.StackView.status === StackView.Active || !dashboardView.StackView.view
        onBackToOrders: dashboardView.leave()
        // The page is drawn over the window: it moves down with the web area, or it would
        // cover the header that the notice pushed down.
        onHeightChanged: dashboardView.placeBrowser(dashboardView.state === "phone" ? 0 : 40)
    }

    Rectangle {
        id: headerRow
        objectName: "headerRow"
        anchors.top: newOrderNotice.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 70
        color: "#F4F4F4"
        AccessibleButton {
            objectName: "backButton"
            text: qsTr("Back")
            font.pixelSize: 16
            // A fingertip's reach; both header heights hold it.
            implicitWidth: Math.max(90, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: 48
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            onClicked: dashboardView.leave()
        }
        Label {
            objectName: "logo"
            anchors.centerIn: parent
            text: "Corvella"
            font.pixelSize: dashboardView.state === "phone" ? 22 : 30
            font.bold: true
            color: "#0584B4"
        }
        BusyIndicator {
            id: busySpinner
            objectName: "busySpinner"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height - 16
            width: height
            running: dashboardView.busy
            visible: dashboardView.busy
        }
    }

    // Marks where the page goes; the browser itself is drawn over the window.
    Item {
        id: webView
        objectName: "webView"
        anchors.top: headerRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Label {
            objectName: "noVendorMessage"
            visible: !dashboardView.hasVendor
            anchors.centerIn: parent
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 18
            color: "#555555"
            text: qsTr("The dashboard is available once the service has identified this outlet. Please sign in again later.")
        }
    }
}
