import QtQuick
import QtQuick.Controls
import QtQuick.Window
import com.corvella.vendor

// The application window and its navigator; every start begins on the login screen.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    // The tablet layout needs this width to fit without overlap; the height may go below
    // the point where the orders screen turns into the compact strip.
    minimumWidth: 960
    minimumHeight: 240
    visible: true
    title: qsTr("Corvella Vendor")

    onWidthChanged: DeviceInfo.setApplicationSize(width, height)
    onHeightChanged: DeviceInfo.setApplicationSize(width, height)
    Component.onCompleted: {
        DeviceInfo.setApplicationSize(width, height);
        WindowControl.setWindow(window);
    }

    // Closing the window while new orders or order actions still wait would lose them as
    // signing out does: the orders screen asks first, and closes the window once staff confirm.
    onClosing: close => {
        const orders = navigator.find(item => item.objectName === "ordersView");
        if (orders && orders.signOutNeedsConfirmation()) {
            close.accepted = false;
            orders.logout(true);
        }
    }

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: LoginView {
        }

        // Cross-fades between the screens.
        replaceEnter: Transition {
            OpacityAnimator {
                from: 0
                to: 1
                duration: 250
            }
        }
        replaceExit: Transition {
            OpacityAnimator {
                from: 1
                to: 0
                duration: 250
            }
        }
    }
}
