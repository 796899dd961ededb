.pragma library

// Whether the texts of a screen fit, judged from what Contrast.measure() reports of them.
// Lists scroll up and down, so a row their edge cuts through is not a fault; a text cut at
// its side, or running out of the box it was given, always is: a longer translation does
// that first.

// A unit of slack: rounding of neighbours laid out edge to edge.
const SLACK = 1

function describe(where, t, what) {
    return where + ": " + t.name + " " + what + ": \"" + t.text + "\""
}

function overlap(a, b) {
    const w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)
    const h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
    return w > SLACK && h > SLACK
}

function within(item, ancestor) {
    for (let it = item; it; it = it.parent) {
        if (it === ancestor)
            return true
    }
    return false
}

// The first thing wrong with `texts` in a window `windowWidth` wide, among `controls`
// (Contrast.controls()), or "".
function problem(where, texts, windowWidth, controls) {
    if (texts.length === 0)
        return where + ": no text shown"
    for (const t of texts) {
        if (t.truncated)
            return describe(where, t, "is cut off")
        if (t.drawn.width > t.box.width + SLACK)
            return describe(where, t, "runs out of its box")
        if (t.rect.width < t.drawn.width - SLACK)
            return describe(where, t, "is cut off at the side")
        if (t.rect.x < 0 || t.rect.x + t.rect.width > windowWidth + SLACK / 2)
            return describe(where, t, "leaves the window")
    }
    for (let i = 0; i < texts.length; ++i) {
        for (let j = i + 1; j < texts.length; ++j) {
            if (overlap(texts[i].rect, texts[j].rect))
                return where + ": \"" + texts[i].text + "\" runs into \"" + texts[j].text + "\""
        }
    }
    // A text over a control or a list that does not hold it, as a text pushed down by a
    // neighbour that took more lines than it shows.
    for (const t of texts) {
        for (const c of controls) {
            if (!within(t.item, c.item) && overlap(t.rect, c.rect))
                return describe(where, t, "runs into " + c.name)
        }
    }
    return ""
}
