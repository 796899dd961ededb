import QtQuick

// Holds the rows of an orders list where staff see them while its model changes. Scrolled to
// its start, the list shows what comes in at the start; scrolled on by any amount (a row cut
// at the edge included), the row at the leading edge stays where it was to the pixel, so
// orders that come in above it go in out of sight and nothing staff look at moves. The view
// itself would keep that row only when something of the list lies before it, and it would
// push a cut first row along with the new ones.
Item {
    id: anchor
    visible: false

    property ListView view: null
    readonly property bool vertical: !view || view.orientation === ListView.Vertical
    // Before each change of the rows, and after the rows are held in place again.
    signal changing
    signal changed

    property bool holding: false
    property bool atStart: true
    property var row: null
    property real offset: 0
    // Rows leave in the change being delivered.
    property bool shrinking: false

    function position() {
        return vertical ? view.contentY : view.contentX;
    }
    function setPosition(value) {
        if (vertical)
            view.contentY = value;
        else
            view.contentX = value;
    }
    function itemPosition(item) {
        return vertical ? item.y : item.x;
    }
    function atBeginning() {
        return position() - (vertical ? view.originY : view.originX) < 0.5;
    }
    // The row at the leading edge of the view, a cut one too; -1 without rows.
    function leadingIndex() {
        if (vertical)
            return view.indexAt(view.contentX + view.width / 2, view.contentY + 0.5);
        return view.indexAt(view.contentX + 0.5, view.contentY + view.height / 2);
    }

    function hold() {
        if (holding || !view)
            return;
        changing();
        holding = true;
        atStart = atBeginning();
        const i = atStart ? -1 : leadingIndex();
        const item = i >= 0 ? view.itemAtIndex(i) : null;
        row = item ? view.model.get(i) : null;
        offset = item ? itemPosition(item) - position() : 0;
    }

    function restore() {
        if (!holding)
            return;
        holding = false;
        view.forceLayout();
        const i = !atStart && row ? view.model.indexOf(row) : -1;
        row = null;
        if (atStart) {
            view.positionViewAtBeginning();
        } else if (i >= 0) {
            let item = view.itemAtIndex(i);
            if (!item) {
                view.positionViewAtIndex(i, ListView.Beginning);
                item = view.itemAtIndex(i);
            }
            if (item)
                setPosition(itemPosition(item) - offset);
        }
        // Rows that left below the held one can leave the view past the list's end, a blank
        // where rows were: the view comes back to the end then, the rows moving down. (Only
        // then: right after rows came in, the view's size of its content is not yet theirs.)
        if (shrinking) {
            const start = vertical ? view.originY : view.originX;
            const end = start + (vertical ? view.contentHeight - view.height : view.contentWidth - view.width);
            if (position() > end)
                setPosition(Math.max(start, end));
        }
        shrinking = false;
        changed();
    }

    Connections {
        target: anchor.view ? anchor.view.model : null
        ignoreUnknownSignals: true
        function onModelAboutToBeReset() {
            anchor.hold();
        }
        function onRowsAboutToBeInserted() {
            anchor.hold();
        }
        function onRowsAboutToBeRemoved() {
            anchor.hold();
            anchor.shrinking = true;
        }
        function onRowsAboutToBeMoved() {
            anchor.hold();
        }
        function onChangesDelivered() {
            anchor.restore();
        }
    }
}
