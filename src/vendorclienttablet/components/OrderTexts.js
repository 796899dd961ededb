.pragma library

// The words of an order on screen and for assistive technology, in the language in use. The
// service's own data (customer names, items) is never translated.

// The service's status codes as staff read them; an unknown code shows as it came.
function statusText(status) {
    switch (status) {
    case "PENDING": return qsTr("PENDING")
    case "TOPUP-PENDING": return qsTr("TOPUP-PENDING")
    case "ACCEPTED": return qsTr("ACCEPTED")
    case "READY": return qsTr("READY")
    case "REJECTED": return qsTr("REJECTED")
    case "REJECTED-VENDOR": return qsTr("REJECTED")
    case "REJECTED-TIMEOUT": return qsTr("REJECTED-TIMEOUT")
    case "TIMEOUT": return qsTr("TIMEOUT")
    case "PAYMENT-RECEIVED": return qsTr("PAYMENT-RECEIVED")
    default: return status || ""
    }
}

// The display state as a word a screen reader says after the age.
function stateWord(displayState) {
    switch (displayState) {
    case "new": return qsTr("new")
    case "warning": return qsTr("waiting long")
    case "danger": return qsTr("urgent")
    case "topup": return qsTr("cash top-up")
    case "accepted": return qsTr("accepted")
    case "ready": return qsTr("ready")
    case "rejected": return qsTr("rejected")
    case "rejectedTimeout": return qsTr("timed out")
    default: return ""
    }
}

// "1 minute 20", "45 seconds", "2 hours 5 minutes": an age read out rather than "00:01:20".
function spokenAge(seconds) {
    const s = Math.max(0, Math.floor(seconds || 0))
    if (s < 60)
        return qsTr("%n second(s)", "", s)
    if (s < 3600)
        return qsTr("%n minute(s)", "", Math.floor(s / 60)) + (s % 60 ? " " + (s % 60) : "")
    return qsTr("%n hour(s)", "", Math.floor(s / 3600)) + " "
        + qsTr("%n minute(s)", "", Math.floor((s % 3600) / 60))
}

// One order as one accessible item: "Order 137, Ann, waiting 1 minute 20, urgent", and its note.
function orderSummary(presenter) {
    if (!presenter)
        return ""
    const parts = [qsTr("Order %1").arg(presenter.orderId_display)]
    if (presenter.customer_name)
        parts.push(presenter.customer_name)
    parts.push(qsTr("waiting %1").arg(spokenAge(presenter.age)))
    const state = stateWord(presenter.displayState)
    if (state)
        parts.push(state)
    // The entry is read as one item: its note, and above all an allergy, must be in it.
    if (presenter.note)
        parts.push(presenter.noteIsAllergy ? qsTr("Allergy: %1").arg(presenter.note) : presenter.note)
    return parts.join(", ")
}
