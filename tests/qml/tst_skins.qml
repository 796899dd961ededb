import QtQuick
import QtTest
import com.corvella.vendor

// The order action buttons and the close buttons: corner radius and border chosen once from
// the drawn height, the layers of each state, half opacity when disabled, the touch area.
Item {
    id: root
    width: 600
    height: 400
    visible: true

    Component {
        id: buttonComponent
        ActionButton {}
    }
    Component {
        id: closeSkinComponent
        CloseButtonSkin {}
    }

    TestCase {
        name: "Skins"
        when: windowShown

        function skinOf(button) {
            return button.background
        }
        function layerOf(skin, name) {
            return findChild(skin, name)
        }

        function test_radiusFromHeight_data() {
            return [
                { tag: "phone height 40", height: 40, radius: 5, border: 0.3 },
                { tag: "just below large", height: 49, radius: 5, border: 0.3 },
                { tag: "large from 50", height: 50, radius: 11, border: 1 },
                { tag: "tablet height 65", height: 65, radius: 11, border: 1 }
            ]
        }
        function test_radiusFromHeight(data) {
            const button = createTemporaryObject(buttonComponent, root, { visualHeight: data.height })
            verify(button)
            const skin = skinOf(button)
            compare(skin.radiusVal, data.radius)
            compare(skin.borderWeight, data.border)
            for (const name of ["shadow", "fill", "lowlight", "highlight", "border",
                                "highlightStroke", "hldownstroke1", "hldownstroke2"])
                compare(layerOf(skin, name).radius, data.radius, name)
            compare(layerOf(skin, "border").border.width, data.border)
        }

        function test_radiusChosenOnce() {
            const button = createTemporaryObject(buttonComponent, root, { visualHeight: 40 })
            button.visualHeight = 65
            compare(skinOf(button).radiusVal, 5)
            compare(skinOf(button).borderWeight, 0.3)
        }

        function test_states() {
            const button = createTemporaryObject(buttonComponent, root, { x: 10, y: 10 })
            const skin = skinOf(button)
            compare(skin.state, "up")
            compare(layerOf(skin, "label").font.family, "Arial,Helveticaa")
            verify(layerOf(skin, "highlightStroke").visible)
            verify(!layerOf(skin, "hldownstroke1").visible)

            button.hoverEnabled = true
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(skin, "state", "over")
            compare(layerOf(skin, "fill").topColor, Qt.color("#BBBDBD"))
            compare(layerOf(skin, "fill").bottomColor, Qt.color("#9FA0A1"))
            compare(layerOf(skin, "highlight").topOpacity, 0.22)
            compare(layerOf(skin, "highlightStroke").bottomOpacity, 0.22)
            verify(layerOf(skin, "highlightStroke").visible)

            mousePress(button, button.width / 2, button.height / 2)
            compare(skin.state, "down")
            verify(!layerOf(skin, "highlightStroke").visible)
            verify(layerOf(skin, "hldownstroke1").visible)
            verify(layerOf(skin, "hldownstroke2").visible)
            compare(layerOf(skin, "shadow").topOpacity, 0)
            compare(layerOf(skin, "shadow").bottomOpacity, 0.5)
            compare(layerOf(skin, "border").topOpacity, 0.6375)
            compare(layerOf(skin, "border").bottomOpacity, 0.85)
            compare(layerOf(skin, "highlight").topOpacity, 0.12)
            compare(layerOf(skin, "fill").topColor, Qt.color("#AAAAAA"))
            // Only "up" sets the label's family; elsewhere the button's own applies.
            compare(layerOf(skin, "label").font.family, button.font.family)
            mouseRelease(button, button.width / 2, button.height / 2)
            compare(skin.state, "over")
            mouseMove(root, 0, root.height - 1)
            tryCompare(skin, "state", "up")
            verify(!Qt.colorEqual(layerOf(skin, "fill").topColor, "#BBBDBD"))
            compare(skin.opacity, 1)

            button.enabled = false
            compare(skin.state, "disabled")
            compare(skin.opacity, 0.5)
            verify(layerOf(skin, "highlightStroke").visible)
        }

        function test_labelIsWhiteAndUntinted() {
            const button = createTemporaryObject(buttonComponent, root, { styleName: "redButton", text: "Reject" })
            const label = layerOf(skinOf(button), "label")
            compare(label.text, "Reject")
            compare(label.color, Qt.color("#FFFFFF"))
            compare(createTemporaryObject(buttonComponent, root).text, "Accept")
        }

        // A small phone button keeps its drawn size but takes touches over 48 by 48.
        function test_touchAreaOfSmallButton() {
            const button = createTemporaryObject(buttonComponent, root,
                                                 { visualWidth: 75, visualHeight: 40, x: 100, y: 100 })
            compare(button.height, 48)
            compare(skinOf(button).height, 40)
            compare(skinOf(button).width, 75)
            let clicks = 0
            button.clicked.connect(function () { ++clicks })
            // Just outside the drawn face, inside the touch area.
            mouseClick(button, button.width / 2, 1)
            compare(clicks, 1)
        }

        function test_closeSkinStartsDisabledAndLooksAlike() {
            const skin = createTemporaryObject(closeSkinComponent, root)
            compare(skin.state, "disabled")
            compare(skin.implicitWidth, 40)
            const circle = findChild(skin, "circle")
            const before = circle.color
            for (const s of ["up", "over", "down", "disabled"]) {
                skin.state = s
                compare(circle.color, before)
                compare(skin.opacity, 1)
            }
        }
    }
}
