.pragma library

// Whether a tap on an order opens its details under `popupOnNewOrderMode`.
function opensDetailsOnTap(mode) {
    return mode === 1 || mode === 2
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
