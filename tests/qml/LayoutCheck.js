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

// The first thing wrong with `texts` in a window `windowWidth` wide, or "".
function problem(where, texts, windowWidth) {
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
            const a = texts[i].rect, b = texts[j].rect
            const w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)
            const h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
            if (w > SLACK && h > SLACK)
                return where + ": \"" + texts[i].text + "\" runs into \"" + texts[j].text + "\""
        }
    }
    return ""
}
