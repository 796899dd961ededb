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

// What the service's answer to an order's action does to a view of the order (the entry, the
// tile, the details view); the busy display ends in every case.
//   stopFollowing  "SUCCESS": the order has moved on; the view stops following it, and its
//                  buttons do not come back (the order's new state decides what shows)
//   buttonsBack    any other answer: the buttons come back so that staff can try again,
//                  except while the connection is down, when they come back with it
function afterAnswer(status, connectionDown) {
    const done = status === "SUCCESS"
    return { stopFollowing: done, buttonsBack: !done && !connectionDown }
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

// Whether any order on screen before a change of the list stands elsewhere after it (or
// is no longer on screen). Both are maps from so_id to the row's top on screen.
function rowsMovedOnScreen(before, after) {
    for (const id in before) {
        if (!(id in after) || Math.abs(after[id] - before[id]) > 0.5)
            return true
    }
    return false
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
