.pragma library

// What an accept or a reject press does under the settings. Shared by the order entry and
// the details view so that both follow the same table.
//   {kind: "send", minutes}   accept at once with that preparation time
//   {kind: "send", reason}    reject at once (reason undefined: none given)
//   {kind: "popup"}           ask in a choice pop-up first
//   {kind: "none"}            a mode outside the known ones does nothing

function acceptAction(mode, globalWaitTimeMins) {
    switch (mode) {
    case 0: return { kind: "send", minutes: 0 }
    case 1: return { kind: "send", minutes: globalWaitTimeMins }
    case 2: return { kind: "popup" }
    default: return { kind: "none" }
    }
}

// Whether a tap on an order opens its details under `popupOnNewOrderMode`.
function opensDetailsOnTap(mode) {
    return mode === 1 || mode === 2
}

function rejectAction(mode) {
    switch (mode) {
    case 0: return { kind: "send", reason: undefined }
    case 1: return { kind: "popup" }
    default: return { kind: "none" }
    }
}

// Opens a choice pop-up over the whole application; `handler(type, popup)` gets its events.
function openPopup(component, overlay, properties, handler) {
    if (!component || component.status !== 1 /* Component.Ready */)
        return null
    const popup = component.createObject(overlay, properties || {})
    if (!popup)
        return null
    popup.popupEvent.connect(function (type) { handler(type, popup) })
    popup.open()
    return popup
}

function removePopup(popup) {
    if (!popup)
        return
    popup.finished = true
    popup.close()
    popup.destroy()
}
