import QtQuick
import QtQuick.Controls
import QtTest
import CorvellaTest
import com.corvella.vendor

// The login screen against the real controller, with the network scripted by the test.
Item {
    id: root
    width: 1280
    height: 800
    visible: true

    StackView {
        id: navigator
        anchors.fill: parent
    }
    Component { id: loginComponent; LoginView {} }
    Component { id: otherScreen; Item { objectName: "otherScreen" } }

    TestCase {
        id: tc
        name: "LoginView"
        when: windowShown

        property var shakeTrace: []

        function init() {
            TestDriver.reset()
            navigator.clear(StackView.Immediate)
        }
        function cleanup() {
            tryCompare(navigator, "busy", false)
            navigator.clear(StackView.Immediate)
            TestDriver.reset()
        }

        function openLogin() {
            navigator.push(loginComponent, {}, StackView.Immediate)
            const view = navigator.currentItem
            verify(view)
            compare(view.objectName, "loginView")
            return view
        }
        function control(view, name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }
        function typeCredentials(view, user, password) {
            control(view, "emailTxt").text = user
            control(view, "passwordTxt").text = password
        }
        function ordersRequests() {
            return TestDriver.requests().filter(r => r.path.indexOf("/orders/menu") >= 0)
        }
        function ordersAnswer() {
            return TestDriver.ordersPayload([])
        }
        function expectControls(view, loginShown, loginEnabled, cancelShown, busyShown, fieldsEnabled) {
            compare(control(view, "loginBtn").visible, loginShown, "login shown")
            compare(control(view, "loginBtn").enabled, loginEnabled, "login enabled")
            compare(control(view, "cancelBtn").visible, cancelShown, "cancel shown")
            compare(control(view, "busyIndicator").visible, busyShown, "busy shown")
            compare(control(view, "emailTxt").enabled, fieldsEnabled, "email enabled")
            compare(control(view, "passwordTxt").enabled, fieldsEnabled, "password enabled")
        }

        function test_firstStartWaitsForStaff() {
            const view = openLogin()
            compare(control(view, "emailTxt").text, "")
            compare(control(view, "passwordTxt").text, "")
            expectControls(view, true, true, false, false, true)
            compare(TestDriver.requests().length, 0)
        }

        function test_storedCredentialsFillTheFields() {
            const s = TestDriver.settings()
            s.userName = "cafe@example.com"
            s.password = "secret"
            TestDriver.saveSettings()
            const view = openLogin()
            compare(control(view, "emailTxt").text, "cafe@example.com")
            compare(control(view, "passwordTxt").text, "secret")
        }

        function test_signingInShowsProgressAndSendsTheFieldsAsTyped() {
            const view = openLogin()
            typeCredentials(view, " cafe@example.com", "pw ")
            mouseClick(control(view, "loginBtn"))
            expectControls(view, false, false, true, true, false)
            compare(control(view, "errorLabel").text, "")
            const sent = ordersRequests()
            compare(sent.length, 1)
            compare(sent[0].authorization, "Basic " + Qt.btoa(" cafe@example.com:pw "))
        }

        function test_refusedSignInShakesThenEnablesTheButton() {
            const view = openLogin()
            typeCredentials(view, "cafe@example.com", "wrong")
            const shake = findChild(view, "loginShake")
            const loginBtn = control(view, "loginBtn")
            shakeTrace = []
            let enabledWhileShaking = false
            view.shakeOffsetChanged.connect(() => shakeTrace.push(view.shakeOffset))
            loginBtn.enabledChanged.connect(() => {
                if (loginBtn.enabled && shake.running)
                    enabledWhileShaking = true
            })
            mouseClick(loginBtn)
            compare(TestDriver.respond("/orders/menu", 401, "{}"), 1)

            compare(control(view, "errorLabel").text, "Login unsuccessful. Please try again.")
            expectControls(view, true, false, false, false, true)
            verify(shake.running)
            tryCompare(loginBtn, "enabled", true, 3000)
            verify(!enabledWhileShaking)
            compare(view.shakeOffset, 0)
            // +5, then alternately -10 and +10 from there, then back to rest.
            compare(shakeTrace, [5, -5, 5, -5, 5, -5, 0])
            compare(view.shakeKeyframeInterval, 70)

            // The attempt was stopped: the polling clock sends nothing more.
            const before = TestDriver.requests().length
            TestDriver.advance(120000)
            compare(TestDriver.requests().length, before)
        }

        function test_noNetworkThenSignsInWhenTheNetworkReturns() {
            const view = openLogin()
            typeCredentials(view, "cafe@example.com", "pw")
            TestDriver.setNetworkDown(true)
            mouseClick(control(view, "loginBtn"))
            TestDriver.advance(0)
            compare(control(view, "errorLabel").text, "You need network access to log in.")
            expectControls(view, true, true, false, false, true)
            verify(!findChild(view, "loginShake").running)

            TestDriver.setNetworkDown(false)
            TestDriver.advance(10000)
            verify(TestDriver.respond("/orders/menu", 200, ordersAnswer()) >= 1)
            tryVerify(() => navigator.currentItem && navigator.currentItem.objectName === "ordersView")
        }

        function test_successRemembersTheAccountAndOpensTheOrders() {
            const s = TestDriver.settings()
            s.autoSignIn = true
            const view = openLogin()
            typeCredentials(view, "cafe@example.com", "pw")
            mouseClick(control(view, "loginBtn"))
            TestDriver.respond("/orders/menu", 200, ordersAnswer())
            compare(s.userName, "cafe@example.com")
            compare(s.password, "pw")
            compare(s.appVersion, "1.0.0")
            compare(s.doAutoSignIn, true)
            tryVerify(() => navigator.currentItem && navigator.currentItem.objectName === "ordersView")
            compare(navigator.depth, 1)
        }

        function test_autoSignInNeedsBothFlags_data() {
            return [
                { tag: "both", auto: true, armed: true, signsIn: true },
                { tag: "not armed", auto: true, armed: false, signsIn: false },
                { tag: "armed only", auto: false, armed: true, signsIn: false },
                { tag: "neither", auto: false, armed: false, signsIn: false }
            ]
        }
        function test_autoSignInNeedsBothFlags(data) {
            const s = TestDriver.settings()
            s.userName = "cafe@example.com"
            s.password = "pw"
            s.autoSignIn = data.auto
            s.doAutoSignIn = data.armed
            TestDriver.saveSettings()
            const view = openLogin()
            compare(ordersRequests().length > 0, data.signsIn)
            compare(view.state, data.signsIn ? "signingIn" : "idle")
        }

        function test_enterSignsInOnlyWhileActive() {
            const view = openLogin()
            typeCredentials(view, "cafe@example.com", "pw")
            control(view, "passwordTxt").forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(view.state, "signingIn")
            compare(ordersRequests().length, 1)
            // Again while signing in: a new attempt replaces the first.
            keyClick(Qt.Key_Enter)
            compare(ordersRequests().length, 2)

            view.cancelLogin()
            navigator.push(otherScreen, {}, StackView.Immediate)
            keyClick(Qt.Key_Return)
            compare(ordersRequests().length, 2)
        }

        function test_cancelStopsTheAttempt() {
            const view = openLogin()
            typeCredentials(view, "cafe@example.com", "pw")
            mouseClick(control(view, "loginBtn"))
            mouseClick(control(view, "cancelBtn"))
            expectControls(view, true, true, false, false, true)
            // An answer still on its way is ignored, and nothing is polled any more.
            TestDriver.respond("/orders/menu", 200, ordersAnswer())
            compare(navigator.currentItem, view)
            const before = TestDriver.requests().length
            TestDriver.advance(120000)
            compare(TestDriver.requests().length, before)
        }

        function test_exitButtonAbsentOnIOS() {
            TestDriver.setDevice("IOS 6.4.2", 390, 844)
            const view = openLogin()
            compare(control(view, "exitBtn").visible, false)
            view.StackView.view.clear(StackView.Immediate)
            TestDriver.setDevice("LNX 6.4.2", 1280, 800)
            compare(control(openLogin(), "exitBtn").visible, true)
        }
    }
}
