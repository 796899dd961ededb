pragma Singleton
import QtQuick

// Keeps the control that the keyboard just reached in sight: Tab would otherwise move the
// focus to a control scrolled out of the screen.
QtObject {
    // Scrolls `flickable` so that `item` is whole on screen; an item outside the flickable
    // leaves it as it is.
    function showInView(flickable: Flickable, item: Item) {
        if (!flickable || !item)
            return;
        let inside = false;
        for (let it = item.parent; it; it = it.parent) {
            if (it === flickable.contentItem) {
                inside = true;
                break;
            }
        }
        if (!inside)
            return;
        const margin = 12;
        const top = item.mapToItem(flickable.contentItem, 0, 0).y;
        const bottom = top + item.height;
        const maxY = Math.max(0, flickable.contentHeight - flickable.height);
        if (top - margin < flickable.contentY)
            flickable.contentY = Math.max(0, top - margin);
        else if (bottom + margin > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(maxY, bottom + margin - flickable.height);
    }
}
