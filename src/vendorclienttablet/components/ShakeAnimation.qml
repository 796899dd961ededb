import QtQuick

// The shake of a refused sign-in: every `keyframeInterval` ms the value goes to +5, then
// alternately -5 and +5, and back to rest, in keyframes a test can follow.
SequentialAnimation {
    id: shake
    property QtObject target: null
    property string property
    property int keyframeInterval: 70

    PauseAnimation {
        duration: shake.keyframeInterval
    }
    PropertyAction {
        target: shake.target
        property: shake.property
        value: 5
    }
    PauseAnimation {
        duration: shake.keyframeInterval
    }
    PropertyAction {
        target: shake.target
        property: shake.property
        value: -5
    }
    PauseAnimation {
        duration: shake.keyframeInterval
    }
    PropertyAction {
        target: shake.target
        property: shake.property
        value: 5
    }
    PauseAnimation {
        duration: shake.keyframeInterval
    }
    PropertyAction {
        target: shake.target
        property: shake.property
        value: -5
    }
    PauseAnimation {
        duration: shake.keyframeInterval
    }
    PropertyAction {
        target: shake.target
        property: shake.property
        value: 5
    }
    PauseAnimation {
        duration: shake.keyframeInterval
    }
    PropertyAction {
        target: shake.target
        property: shake.property
        value: -5
    }
    PauseAnimation {
        duration: shake.keyframeInterval
    }
    PropertyAction {
        target: shake.target
        property: shake.property
        value: 0
    }
}
