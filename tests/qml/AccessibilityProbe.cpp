/*
 * Compares what a pointer can press on a screen with what QAccessible offers for it. The checks
 * share one walk over the visible items: problems() runs check() on each pressable item, while
 * pressables() only counts them. describe() and press() look at a single item through its
 * accessible interface. Recording works apart from the walk: an update handler collects names
 * between startRecording() and stopRecording(), in state that all probes share.
 */
#include "AccessibilityProbe.h"

#include <QAccessible>
#include <QQuickItem>

namespace {

// The update handler is a plain function with no object passed to it, so its state lives here and
// not in the probe. There is one recording per process, and destroying any probe ends it.
QStringList recorded;
bool recording = false;
QAccessible::UpdateHandler previousHandler = nullptr;

void recordUpdate(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::NameChanged)
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface)
        return;
    // The name is read while the event is handled, so a message that changes twice is recorded
    // twice, each time with its text of that moment.
    const QAccessible::Role role = iface->role();
    if (role == QAccessible::AlertMessage || role == QAccessible::Notification)
        recorded << iface->text(QAccessible::Name);
}

bool isPressableRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// Pressed by a pointer: a mouse area, a button, or an item with an enabled tap handler.
bool takesPresses(QQuickItem *item)
{
    // The classes are matched by name through the meta-object chain, so types derived from them in
    // QML or C++ match too.
    if (item->inherits("QQuickMouseArea") || item->inherits("QQuickAbstractButton"))
        return true;
    // Handlers are plain objects and not items, so they are found in children() and would be
    // missing from childItems().
    for (QObject *child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    return false;
}

QString where(QQuickItem *item)
{
    // Keeps the three nearest named items, outermost first, skipping unnamed ones. A mouse area
    // "ok" inside "row", "list" and "page" gives "QQuickMouseArea in list/row/ok".
    QStringList path;
    for (QQuickItem *it = item; it; it = it->parentItem()) {
        if (!it->objectName().isEmpty()) {
            path.prepend(it->objectName());
            if (path.size() == 3)
                break;
        }
    }
    return QString::fromLatin1(item->metaObject()->className()) + QStringLiteral(" in ") + path.join(u'/');
}

void check(QQuickItem *item, QStringList &out)
{
    // A bare mouse area often has no interface of its own, so the nearest ancestor with one is
    // judged in its place. Two areas under the same faulty ancestor give two lines.
    QAccessibleInterface *iface = nullptr;
    for (QQuickItem *it = item; it && !iface; it = it->parentItem())
        iface = QAccessible::queryAccessibleInterface(it);
    if (!iface) {
        out << where(item) + QStringLiteral(": not in the accessibility tree");
        return;
    }
    QStringList missing;
    if (!isPressableRole(iface->role()))
        missing << QStringLiteral("role %1 is not pressable").arg(int(iface->role()));
    if (iface->text(QAccessible::Name).trimmed().isEmpty())
        missing << QStringLiteral("no name");
    // Without an action interface the list is empty, which counts as having no press action. A
    // toggle action is enough here, whereas press() accepts the press action only.
    QAccessibleActionInterface *actions = iface->actionInterface();
    const QStringList names = actions ? actions->actionNames() : QStringList();
    if (!names.contains(QAccessibleActionInterface::pressAction())
        && !names.contains(QAccessibleActionInterface::toggleAction()))
        missing << QStringLiteral("no press action");
    // An unnamed static text (role 41) without actions reads: (""): role 41 is not pressable, no
    // name, no press action.
    if (!missing.isEmpty())
        out << where(item) + QStringLiteral(" (\"") + iface->text(QAccessible::Name) + QStringLiteral("\"): ")
                + missing.join(QStringLiteral(", "));
}

// Calls `visit` for every enabled, visible item under `item` that takes presses.
template <typename Visit> void walk(QQuickItem *item, const Visit &visit)
{
    // An invisible item hides its children as well, so the whole branch is dropped. A disabled
    // item is merely not visited.
    if (!item->isVisible())
        return;
    if (item->isEnabled() && takesPresses(item))
        visit(item);
    // A web page's content is its own document in the tree, made accessible by the web
    // engine; its items are the engine's, built without the type information a walk needs.
    if (item->inherits("QQuickWebEngineView"))
        return;
    for (QQuickItem *child : item->childItems())
        walk(child, visit);
}

} // namespace

AccessibilityProbe::~AccessibilityProbe()
{
    if (recording)
        stopRecording();
}

bool AccessibilityProbe::active() const
{
    return QAccessible::isActive();
}

QStringList AccessibilityProbe::problems(QQuickItem *root) const
{
    QStringList out;
    if (root)
        walk(root, [&out](QQuickItem *item) { check(item, out); });
    return out;
}

// Uses the same walk as problems(), so a test can tell a screen without problems from one where
// nothing was found to check.
int AccessibilityProbe::pressables(QQuickItem *root) const
{
    int count = 0;
    if (root)
        walk(root, [&count](QQuickItem *) { ++count; });
    return count;
}

QVariantMap AccessibilityProbe::describe(QQuickItem *item) const
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!iface)
        return {};
    QAccessibleActionInterface *actions = iface->actionInterface();
    return { { QStringLiteral("role"), int(iface->role()) },
        { QStringLiteral("name"), iface->text(QAccessible::Name) },
        { QStringLiteral("actions"), actions ? actions->actionNames() : QStringList() } };
}

bool AccessibilityProbe::press(QQuickItem *item) const
{
    // Ancestors are not searched here, unlike in check(). True means that the action was called,
    // not that it had an effect.
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

void AccessibilityProbe::startRecording()
{
    recorded.clear();
    // A second start empties the list but must not install again: previousHandler would then be
    // recordUpdate itself, and stopping could no longer restore the earlier handler.
    if (!recording)
        previousHandler = QAccessible::installUpdateHandler(recordUpdate);
    recording = true;
}

QStringList AccessibilityProbe::stopRecording()
{
    if (recording)
        QAccessible::installUpdateHandler(previousHandler);
    recording = false;
    // The list is kept until the next start, so stopping twice returns the same names.
    return recorded;
}
