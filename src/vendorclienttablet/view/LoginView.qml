import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vendorclienttablet
import "../components/Keyboard.js" as Keyboard

// The first screen: the outlet's account, the sign-in with its progress and result, and the
// automatic sign-in that the stored settings may ask for. It opens the orders screen once
// the service has delivered its first orders answer.
Page {
    id: loginView
    objectName: "loginView"

    readonly property var controller: AppModel.appController
    property var vendorSettings: null
    // Whether this screen still follows the controller; it stops once the orders screen opens.
    property bool listening: true
    property bool setupDone: false
    readonly property bool isTablet: DeviceInfo.isTablet
    readonly property bool active: StackView.status === StackView.Active || !StackView.view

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

    function completeSetup() {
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

    function performLogin() {
        state = "signingIn";
        controller.initService(emailTxt.text, passwordTxt.text);
        controller.startService();
        errorLabel.text = "";
    }

    function cancelLogin() {
        controller.cancelRequest();
        state = "idle";
    }

    function onLoginSuccess() {
        const settings = StoredSettings.fetch();
        settings.userName = emailTxt.text;
        settings.password = passwordTxt.text;
        settings.appVersion = DeviceInfo.appVersion();
        settings.doAutoSignIn = settings.autoSignIn;
        StoredSettings.save();
        busyIndicator.visible = false;
        listening = false;
        const nav = StackView.view;
        if (!nav)
            return;
        nav.replace(Qt.resolvedUrl("OrdersView.qml"), {}, StackView.ReplaceTransition);
    }

    function onLoginRefused() {
        state = "refused";
        controller.stopService();
        errorLabel.text = msgRefused;
        loginShake.restart();
    }

    function onNoConnection() {
        state = "noNetwork";
        errorLabel.text = msgNoNetwork;
    }

    Connections {
        target: loginView.controller
        enabled: loginView.listening
        function onEventDispatched(type, payload) {
            if (type === "loginSuccessEvent")
                loginView.onLoginSuccess();
            else if (type === "loginUnsuccessfulEvent")
                loginView.onLoginRefused();
            else if (type === "noConnectionEvent")
                loginView.onNoConnection();
        // "serviceErrorEvent" changes nothing here.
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

    // Keyframes every 70 ms: +5, then alternately -10 and +10, and back to rest.
    SequentialAnimation {
        id: loginShake
        objectName: "loginShake"
        onFinished: if (loginView.state === "refused")
            loginView.state = "idle"
        PauseAnimation {
            duration: loginView.shakeKeyframeInterval
        }
        PropertyAction {
            target: loginView
            property: "shakeOffset"
            value: 5
        }
        PauseAnimation {
            duration: loginView.shakeKeyframeInterval
        }
        PropertyAction {
            target: loginView
            property: "shakeOffset"
            value: -5
        }
        PauseAnimation {
            duration: loginView.shakeKeyframeInterval
        }
        PropertyAction {
            target: loginView
            property: "shakeOffset"
            value: 5
        }
        PauseAnimation {
            duration: loginView.shakeKeyframeInterval
        }
        PropertyAction {
            target: loginView
            property: "shakeOffset"
            value: -5
        }
        PauseAnimation {
            duration: loginView.shakeKeyframeInterval
        }
        PropertyAction {
            target: loginView
            property: "shakeOffset"
            value: 5
        }
        PauseAnimation {
            duration: loginView.shakeKeyframeInterval
        }
        PropertyAction {
            target: loginView
            property: "shakeOffset"
            value: -5
        }
        PauseAnimation {
            duration: loginView.shakeKeyframeInterval
        }
        PropertyAction {
            target: loginView
            property: "shakeOffset"
            value: 0
        }
    }

    // Header logo.
    Rectangle {
        id: header
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
        }
        height: loginView.isTablet ? 70 : 50
        color: "#263238"
        Text {
            anchors.verticalCenter: parent.verticalCenter
            x: 20
            text: "Corvella <font color='#8BD3A0'>Vendor</font>"
            textFormat: Text.StyledText
            color: "#FFFFFF"
            font.pixelSize: loginView.isTablet ? 30 : 22
            font.bold: true
        }
    }

    Connections {
        target: loginView.Window.window
        function onActiveFocusItemChanged() {
            // Qt 6.4's qmllint cannot type this call into a JavaScript library, though QML runs it.
            Keyboard.showInView(loginFlick, loginView.Window.activeFocusItem); // qmllint disable type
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

            // Banner picture.
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: loginView.isTablet ? 120 : 90
                radius: 10
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: "#2E9E4F"
                    }
                    GradientStop {
                        position: 1
                        color: "#1F6F38"
                    }
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Orders at your counter")
                        color: "#FFFFFF"
                        font.pixelSize: loginView.isTablet ? 26 : 20
                        font.bold: true
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Sign in with your outlet's account")
                        color: "#E8F5EC"
                        font.pixelSize: loginView.isTablet ? 18 : 15
                    }
                }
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
                    visible: false
                    running: visible
                }
                AccessibleButton {
                    id: cancelBtn
                    objectName: "cancelBtn"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    visible: false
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

    states: [
        State {
            name: "idle"
            PropertyChanges {
                target: loginBtn
                visible: true
                enabled: true
            }
            PropertyChanges {
                target: cancelBtn
                visible: false
            }
            PropertyChanges {
                target: busyIndicator
                visible: false
            }
            PropertyChanges {
                target: emailTxt
                enabled: true
            }
            PropertyChanges {
                target: passwordTxt
                enabled: true
            }
        },
        State {
            name: "signingIn"
            PropertyChanges {
                target: loginBtn
                visible: false
                enabled: false
            }
            PropertyChanges {
                target: cancelBtn
                visible: true
            }
            PropertyChanges {
                target: busyIndicator
                visible: true
            }
            PropertyChanges {
                target: emailTxt
                enabled: false
            }
            PropertyChanges {
                target: passwordTxt
                enabled: false
            }
        },
        State {
            name: "refused"
            PropertyChanges {
                target: loginBtn
                visible: true
                enabled: false
            }
            PropertyChanges {
                target: cancelBtn
                visible: false
            }
            PropertyChanges {
                target: busyIndicator
                visible: false
            }
            PropertyChanges {
                target: emailTxt
                enabled: true
            }
            PropertyChanges {
                target: passwordTxt
                enabled: true
            }
        },
        State {
            name: "noNetwork"
            PropertyChanges {
                target: loginBtn
                visible: true
                enabled: true
            }
            PropertyChanges {
                target: cancelBtn
                visible: false
            }
            PropertyChanges {
                target: busyIndicator
                visible: false
            }
            PropertyChanges {
                target: emailTxt
                enabled: true
            }
            PropertyChanges {
                target: passwordTxt
                enabled: true
            }
        }
    ]
}
