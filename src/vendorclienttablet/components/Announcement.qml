import QtQuick

// Makes a change that matters known to assistive technology: an alert whose name is the news.
// Each say() changes the name, which screen readers hear as a name change of an alert; the
// item takes no room and draws nothing, but stays visible so that it is in the tree.
Item {
    id: announcement
    objectName: "announcement"
    property string text: ""
    width: 1
    height: 1

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    // The same news again is said again: the name is cleared first.
    function say(news) {
        text = "";
        text = news;
    }
}
