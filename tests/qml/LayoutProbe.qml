import QtQuick
import QtQuick.Controls

// Looks over what a screen draws the way a user would meet it: whether each control can be
// hit with a fingertip, and whether any two controls or texts lie over one another.
QtObject {
    readonly property int minimumTouch: 48

    function shown(item) {
        return item.visible && item.opacity > 0 && item.width > 0 && item.height > 0
    }
    function isTarget(item) {
        return item instanceof AbstractButton || item instanceof TextField || item instanceof MouseArea
    }
    function describe(item) {
        const name = item.objectName !== "" ? item.objectName : String(item)
        return name + (item.text !== undefined ? " \"" + item.text + "\"" : "")
    }
    // A control's insides are the control's own business; a list's rows are checked apart.
    function collect(item, take, out) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!shown(child))
                continue
            if (take(child))
                out.push(child)
            if (!(child instanceof Control) && !(child instanceof ListView) && !isTarget(child))
                collect(child, take, out)
        }
        return out
    }

    // Touch targets under `root` smaller than a fingertip, as "name WxH".
    function smallTargets(root) {
        return collect(root, isTarget, [])
            .filter(t => t.width < minimumTouch || t.height < minimumTouch)
            .map(t => describe(t) + " " + t.width + "x" + t.height)
    }
    function smallRows(list) {
        const out = []
        for (let i = 0; i < list.contentItem.children.length; ++i) {
            const row = list.contentItem.children[i]
            if (shown(row) && row.height < minimumTouch)
                out.push(describe(row) + " " + row.width + "x" + row.height)
        }
        return out
    }

    function rect(item, root) {
        const p = item.mapToItem(root, 0, 0)
        return { x: p.x, y: p.y, w: item.width, h: item.height }
    }
    function intersect(a, b) {
        // Half a unit of slack: rounding of neighbours laid out edge to edge.
        return a.x + a.w > b.x + 0.5 && b.x + b.w > a.x + 0.5 && a.y + a.h > b.y + 0.5 && b.y + b.h > a.y + 0.5
    }
    // Pairs of controls, texts or lists under `root` that lie over one another.
    function overlaps(root) {
        const drawn = collect(root, i => i instanceof Control || i instanceof Text || i instanceof ListView
                                         || isTarget(i), [])
        const rects = drawn.map(i => rect(i, root))
        const out = []
        for (let i = 0; i < drawn.length; ++i) {
            for (let j = i + 1; j < drawn.length; ++j) {
                if (intersect(rects[i], rects[j]))
                    out.push(describe(drawn[i]) + " / " + describe(drawn[j]))
            }
        }
        return out
    }
}
