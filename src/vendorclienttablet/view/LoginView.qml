pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.corvella.vendor

// The first screen: the outlet's account, the sign-in with its progress and result, and the
// automatic sign-in that the stored settings may ask for. It opens the orders screen once
// the service has delivered its first orders answer.
Page {
    id: loginView
    objectName: "loginView"

    readonly property TabletAppController controller: AppModel.appController
    property VendorSettings vendorSettings: null
    // Whether this screen still follows the controller; it stops once the orders screen opens.
    property bool listening: true
    property bool setupDone: false
    readonly property bool isTablet: DeviceInfo.isTablet
    readonly property bool active: StackView.status === StackView.Active || !StackView.view
    readonly property bool signingIn: state === "signingIn"

    readonly property string msgRefused: qsTr("Login unsuccessful. Please try again.")
    readonly property string msgNoNetwork: qsTr("You need network access to log in.")

    // The shake of the text fields, observable so tests can follow its keyframes.
    property real shakeOffset: 0
    readonly property int shakeKeyframeInterval: 70

    state: "idle"

    background: Rectangle {
        color: "#F4F6F7"
    }

    Component.onCompleted: {
        exitBtn.visible = !DeviceInfo.isIOS();
        vendorSettings = StoredSettings.fetch();
        if (!vendorSettings || vendorSettings.loaded)
            completeSetup();
    }

    // The password comes from the secure store, which answers asynchronously.
    Connections {
        target: loginView.vendorSettings
        enabled: !loginView.setupDone
        function onLoadedChanged() {
            if (loginView.vendorSettings.loaded)
                loginView.completeSetup();
        }
    }

    function completeSetup(): void {
        if (setupDone)
            return;
        setupDone = true;
        if (vendorSettings) {
            emailTxt.text = vendorSettings.userName || "";
            passwordTxt.text = vendorSettings.password || "";
        }
        if (vendorSettings && vendorSettings.autoSignIn && vendorSettings.doAutoSignIn)
            performLogin();
        StoredSettings.save();
    }

    function performLogin(): void {
        state = "signingIn";
        controller.initService(emailTxt.text, passwordTxt.text);
        controller.startService();
        errorLabel.text = "";
    }

    function cancelLogin(): void {
        controller.cancelRequest();
        state = "idle";
    }

    function onLoginSuccess(): void {
        const settings = StoredSettings.fetch();
        settings.userName = emailTxt.text;
        settings.password = passwordTxt.text;
        settings.appVersion = DeviceInfo.appVersion();
        settings.doAutoSignIn = settings.autoSignIn;
        StoredSettings.save();
        listening = false;
        const nav = StackView.view;
        if (!nav)
            return;
        nav.replace(Qt.resolvedUrl("OrdersView.qml"), {}, StackView.ReplaceTransition);
    }

    function onLoginRefused(): void {
        state = "refused";
        controller.stopService();
        errorLabel.text = msgRefused;
        loginShake.restart();
    }

    function onNoConnection(): void {
        state = "noNetwork";
        errorLabel.text = msgNoNetwork;
    }

    Connections {
        target: loginView.controller
        enabled: loginView.listening
        function onConnectionStateChanged() {
            switch (loginView.controller.connectionState) {
            case TabletAppController.Connected:
                loginView.onLoginSuccess();
                break;
            case TabletAppController.Refused:
                loginView.onLoginRefused();
                break;
            case TabletAppController.NoConnection:
                loginView.onNoConnection();
                break;
            }
        }
    }

    // Enter signs in from anywhere in the application, but only while this screen is active.
    Shortcut {
        objectName: "enterShortcut"
        sequences: ["Return", "Enter"]
        context: Qt.ApplicationShortcut
        enabled: loginView.active && loginView.listening
        onActivated: loginView.performLogin()
    }

    ShakeAnimation {
        id: loginShake
        objectName: "loginShake"
        target: loginView
        property: "shakeOffset"
        keyframeInterval: loginView.shakeKeyframeInterval
        onFinished: if (loginView.state === "refused")
            loginView.state = "idle"
    }

    LogoBar {
        id: header
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
        }
        height: implicitHeight
        compact: !loginView.isTablet
    }

    Connections {
        target: loginView.Window.window
        function onActiveFocusItemChanged() {
            KeyboardScroll.showInView(loginFlick, loginView.Window.activeFocusItem);
        }
    }

    Flickable {
        id: loginFlick
        anchors {
            left: parent.left
            right: parent.right
            top: header.bottom
            bottom: parent.bottom
        }
        contentHeight: Math.max(height, content.implicitHeight + 40)
        clip: true

        ColumnLayout {
            id: content
            width: Math.min(parent.width - 32, loginView.isTablet ? 480 : 420)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(20, (parent.height - implicitHeight) / 2 - 20)
            spacing: loginView.isTablet ? 16 : 12

            LoginBanner {
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                compact: !loginView.isTablet
            }

            Label {
                text: qsTr("Email")
                font.pixelSize: 16
                color: "#37474F"
            }
            TextField {
                id: emailTxt
                objectName: "emailTxt"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                font.pixelSize: 20
                // Its caption is a label of its own: without this a screen reader finds only the
                // example address.
                Accessible.name: qsTr("Email")
                placeholderText: qsTr("you@example.com")
                // The style's own placeholder grey reads below 4.5:1 on the field.
                placeholderTextColor: "#5F6B73"
                enabled: !loginView.signingIn
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                transform: Translate {
                    x: loginView.shakeOffset
                }
            }
            Label {
                text: qsTr("Password")
                font.pixelSize: 16
                color: "#37474F"
            }
            TextField {
                id: passwordTxt
                objectName: "passwordTxt"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                font.pixelSize: 20
                // Qt 6.4 gives a screen reader no name for a password field, and the field's
                // description is its placeholder: so the placeholder says what the field is
                // for, and Orca reads it after the role ("password text, Password").
                placeholderText: qsTr("Password")
                placeholderTextColor: "#5F6B73"
                echoMode: TextInput.Password
                enabled: !loginView.signingIn
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                transform: Translate {
                    x: loginView.shakeOffset
                }
            }

            Label {
                id: errorLabel
                objectName: "errorLabel"
                Layout.fillWidth: true
                Layout.minimumHeight: 24
                wrapMode: Text.WordWrap
                color: "#B3261E"
                font.pixelSize: 18
                font.bold: true
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                AccessibleButton {
                    id: loginBtn
                    objectName: "loginBtn"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    text: qsTr("Sign in")
                    // A refused sign-in waits for its shake to end before the next.
                    visible: !loginView.signingIn
                    enabled: loginView.state === "idle" || loginView.state === "noNetwork"
                    font.pixelSize: 20
                    font.bold: true
                    onClicked: loginView.performLogin()
                    palette.button: "#2E9E4F"
                    palette.buttonText: "#FFFFFF"
                }
                BusyIndicator {
                    id: busyIndicator
                    objectName: "busyIndicator"
                    Layout.preferredWidth: 56
                    Layout.preferredHeight: 56
                    visible: loginView.signingIn
                    running: visible
                }
                AccessibleButton {
                    id: cancelBtn
                    objectName: "cancelBtn"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    visible: loginView.signingIn
                    text: qsTr("Cancel")
                    font.pixelSize: 20
                    onClicked: loginView.cancelLogin()
                }
            }

            AccessibleButton {
                id: exitBtn
                objectName: "exitBtn"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 48
                Layout.preferredWidth: 160
                text: qsTr("Exit")
                font.pixelSize: 18
                flat: true
                onClicked: Qt.quit()
            }
        }
    }

    // The sign-in's steps; the controls follow them by their bindings.
    states: [
        State {
            name: "idle"
        },
        State {
            name: "signingIn"
        },
        State {
            name: "refused"
        },
        State {
            name: "noNetwork"
        }
    ]
}
