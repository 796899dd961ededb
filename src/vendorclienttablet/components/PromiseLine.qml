import QtQuick
import QtQuick.Controls
import com.corvella.vendor

// The promised time of an accepted order ("Ready by 12:41 · 6 min", amber near the time, red
// once late), as the list entry, the tile and the details view show it; no room otherwise.
Label {
    id: line
    objectName: "promiseLine"

    property OrderPresenter presenter: null

    visible: presenter !== null && presenter.promiseShown
    text: presenter ? presenter.promiseText : ""
    color: presenter ? presenter.promiseColor : StateColorModel.defaultText
    wrapMode: Text.Wrap
    font.bold: true
}
