import QtQuick
import com.corvella.vendor

// The keys of an orders list: Up and Down move the keyboard's ring, Return opens the ringed
// order, A and R accept and reject it. No key acts on an order staff cannot see.
QtObject {
    id: listKeys

    required property ListView view
    required property ListAnchor anchor
    // Return or Enter on the ringed order.
    signal entryChosen(OrderPresenter orderPresenter)

    readonly property list<int> keyCodes: [Qt.Key_Up, Qt.Key_Down, Qt.Key_Return, Qt.Key_Enter, Qt.Key_A, Qt.Key_R]
    function isListKey(key: int, modifiers: int): bool {
        return !(modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) && keyCodes.indexOf(key) >= 0;
    }

    function inSight(item: Item): bool {
        return item && item.y >= view.contentY - 0.5 && item.y + item.height <= view.contentY + view.height + 0.5;
    }
    // The first row that shows whole; the one at the top when none does (a row taller than
    // the list).
    function firstRowInSight(): int {
        const top = anchor.leadingIndex();
        if (top < 0)
            return view.count > 0 ? 0 : -1;
        return !inSight(view.itemAtIndex(top)) && inSight(view.itemAtIndex(top + 1)) ? top + 1 : top;
    }
    // The keyboard's ring goes to an order staff can see: the first key after the list
    // scrolled away from the ring only brings it back into sight, so no key acts on an order
    // off screen.
    function ringFirstRowInSight(): void {
        view.currentIndex = firstRowInSight();
    }

    // A list key that reached the screen while the list did not have the keyboard: it only
    // brings the keyboard to the first order in sight (its ring shows), so it acts on nothing
    // that staff could not see chosen. True when the key was used.
    function takeKeyboard(key: int, modifiers: int): bool {
        if (!isListKey(key, modifiers) || view.count === 0)
            return false;
        ringFirstRowInSight();
        view.forceActiveFocus(Qt.TabFocusReason);
        return true;
    }

    // Up and Down move the ring and bring its order into view; the view moves for nothing
    // else. The keys of the current entry are the same in every language. True when the key
    // was used.
    function keyPressed(key: int, modifiers: int): bool {
        if (!isListKey(key, modifiers) || view.count === 0)
            return false;
        const entry = view.currentItem as OrderPreviewItemRenderer;
        if (!entry || !entry.presenter || !inSight(entry)) {
            ringFirstRowInSight();
            return true;
        }
        switch (key) {
        case Qt.Key_Up:
        case Qt.Key_Down:
            {
                const next = view.currentIndex + (key === Qt.Key_Up ? -1 : 1);
                view.currentIndex = Math.max(0, Math.min(view.count - 1, next));
                view.positionViewAtIndex(view.currentIndex, ListView.Contain);
                return true;
            }
        case Qt.Key_Return:
        case Qt.Key_Enter:
            listKeys.entryChosen(entry.presenter);
            return true;
        case Qt.Key_A:
            return entry.acceptKey();
        case Qt.Key_R:
            return entry.rejectKey();
        }
        return false;
    }
}
