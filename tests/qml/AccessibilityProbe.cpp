/*
 * Walks a Qt Quick item tree and asks Qt's accessibility interfaces whether what a pointer can
 * press, or a user can type into, is also exposed to assistive technology. The tree checks hand
 * each item found by a walker to a small check and return readable messages, so an empty result
 * means nothing was found wrong. Two deeper checks perform an action: one counts the signals it
 * raises, the other goes through the accessibility bus as a screen reader would. Recording of
 * spoken alerts runs between a start and a stop, and its state is shared by every probe in the
 * process.
 */
#include "AccessibilityProbe.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QMetaMethod>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QTimer>

namespace {

// At file scope because Qt's update handler is a plain function that carries no pointer to a
// probe.
QStringList recorded;
bool recording = false;
// Meaningful only while recording is true; stopRecording() puts it back.
QAccessible::UpdateHandler previousHandler = nullptr;

// Stands in for the previous handler while recording and passes nothing on to it.
void recordUpdate(QAccessibleEvent *event)
{
    // An alert that is merely shown, with no change of name, leaves no entry.
    if (event->type() != QAccessible::NameChanged)
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface)
        return;
    const QAccessible::Role role = iface->role();
    // The name is read as the event arrives, so an alert that changes from "A" to "B" and back to
    // "A" leaves an entry for each change.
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
    // Matching by class name avoids Qt's private headers and also covers types derived from these,
    // including those written in QML.
    if (item->inherits("QQuickMouseArea") || item->inherits("QQuickAbstractButton"))
        return true;
    // Pointer handlers are objects but not items, so they turn up in children() and not in
    // childItems().
    for (QObject *child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    return false;
}

// Names an item for a message by its class and up to three object names, the nearest ones,
// outermost first. With page, card, row and button named from the outside in, the button gives
// "card/row/button".
QString where(QQuickItem *item)
{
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

// Judges one pressable item by its nearest accessible ancestor or itself, so a bare mouse area
// inside an accessible button passes on the button's merits. The message still locates the pressed
// item, and gathers all its shortcomings in one entry.
void check(QQuickItem *item, QStringList &out)
{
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
    QAccessibleActionInterface *actions = iface->actionInterface();
    const QStringList names = actions ? actions->actionNames() : QStringList();
    // Either action is enough, since a check box may offer toggle where a button offers press.
    if (!names.contains(QAccessibleActionInterface::pressAction())
        && !names.contains(QAccessibleActionInterface::toggleAction()))
        missing << QStringLiteral("no press action");
    if (!missing.isEmpty())
        out << where(item) + QStringLiteral(" (\"") + iface->text(QAccessible::Name) + QStringLiteral("\"): ")
                + missing.join(QStringLiteral(", "));
}

// Calls `visit` for every enabled, visible item under `item` that takes presses.
template <typename Visit> void walk(QQuickItem *item, const Visit &visit)
{
    // isVisible() takes the ancestors into account, so nothing below a hidden item can be visible
    // and the whole branch is dropped.
    if (!item->isVisible())
        return;
    // The walk goes on below a match, so a button holding a mouse area yields two visits, the
    // button first.
    if (item->isEnabled() && takesPresses(item))
        visit(item);
    // A web page's content is its own document in the tree, made accessible by the web
    // engine; its items are the engine's, built without the type information a walk needs.
    if (item->inherits("QQuickWebEngineView"))
        return;
    for (QQuickItem *child : item->childItems())
        walk(child, visit);
}

// The item whose accessible face stands for `item`: itself or its nearest accessible ancestor.
QAccessibleInterface *accessibleFace(QQuickItem *item)
{
    QAccessibleInterface *iface = nullptr;
    for (QQuickItem *it = item; it && !iface; it = it->parentItem())
        iface = QAccessible::queryAccessibleInterface(it);
    return iface;
}

// Counts the signals that tell an item acted on a press: every signal but the notifications
// of property changes and those a finger's contact raises on its way to a tap (pressed,
// released, hover), which say nothing about whether the press did anything.
class ActionSpy : public QObject
{
    Q_OBJECT
public:
    // Connects every remaining signal, inherited ones too, to hit(). The slot takes no arguments,
    // so signals of differing signatures can all reach it.
    void watch(QObject *object)
    {
        static const QSet<QByteArray> contact = { "destroyed", "objectNameChanged", "pressed", "released",
            "canceled", "pressAndHold", "entered", "exited", "positionChanged", "wheel", "grabChanged",
            "pressedChanged", "windowChanged" };
        const QMetaObject *meta = object->metaObject();
        QSet<int> notifications;
        // notifySignalIndex() counts from the root of the class hierarchy, as the method loop
        // below does, so the two indexes can be compared directly.
        for (int i = 0; i < meta->propertyCount(); ++i)
            if (meta->property(i).hasNotifySignal())
                notifications.insert(meta->property(i).notifySignalIndex());
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal || notifications.contains(i)
                || contact.contains(method.name()))
                continue;
            if (connect(object, method, this, slot))
                _watched.append({ object, method });
        }
    }
    // The action under test may destroy a watched object; its QPointer is then null and is passed
    // over.
    ~ActionSpy() override
    {
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        for (const auto &[object, method] : std::as_const(_watched))
            if (object)
                disconnect(object, method, this, slot);
    }
    // Counts emissions, not objects, so one press may give several; pressActs() only asks whether
    // there were none.
    int hits() const { return _hits; }

public slots:
    void hit() { ++_hits; }

private:
    QList<std::pair<QPointer<QObject>, QMetaMethod>> _watched;
    int _hits = 0;
};

} // namespace

// The handler is process-wide and would outlive the probe. As the flag is shared, destroying one
// probe also ends a recording that another one started.
AccessibilityProbe::~AccessibilityProbe()
{
    if (recording)
        stopRecording();
}

bool AccessibilityProbe::active() const
{
    return QAccessible::isActive();
}

// A null root also gives an empty list, as does a tree with nothing to press; pressables() tells
// those cases from a tree that passed.
QStringList AccessibilityProbe::problems(QQuickItem *root) const
{
    QStringList out;
    if (root)
        walk(root, [&out](QQuickItem *item) { check(item, out); });
    return out;
}

namespace {

// Unlike walk(), this visits disabled items too and does not stop at web views.
template <typename Visit> void walkShown(QQuickItem *item, const Visit &visit)
{
    if (!item->isVisible())
        return;
    visit(item);
    for (QQuickItem *child : item->childItems())
        walkShown(child, visit);
}

} // namespace

// Asks the text field itself and never an ancestor, so a label on a surrounding item does not
// count as the field's name.
QStringList AccessibilityProbe::unnamedFields(QQuickItem *root) const
{
    QStringList out;
    if (!root)
        return out;
    walkShown(root, [&out](QQuickItem *item) {
        if (!item->inherits("QQuickTextInput") && !item->inherits("QQuickTextEdit"))
            return;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        if (!iface) {
            out << where(item) + QStringLiteral(": not in the accessibility tree");
            return;
        }
        const bool password = iface->state().passwordEdit;
        const QString name = iface->text(QAccessible::Name).trimmed();
        const QString description = iface->text(QAccessible::Description).trimmed();
        // A password field may be identified by its description alone; any other field needs a
        // name that is not blank.
        if (!name.isEmpty() || (password && !description.isEmpty()))
            return;
        out << where(item)
                + (password ? QStringLiteral(": a password field with neither name nor description")
                            : QStringLiteral(": no name"));
    });
    return out;
}

int AccessibilityProbe::pressables(QQuickItem *root) const
{
    int count = 0;
    if (root)
        walk(root, [&count](QQuickItem *) { ++count; });
    return count;
}

// Gives an empty map for a null item or one without an accessible interface, so a caller can tell
// that from an item with an empty name.
QVariantMap AccessibilityProbe::describe(QQuickItem *item) const
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!iface)
        return {};
    QAccessibleActionInterface *actions = iface->actionInterface();
    return { { QStringLiteral("role"), int(iface->role()) },
        { QStringLiteral("name"), iface->text(QAccessible::Name) },
        { QStringLiteral("description"), iface->text(QAccessible::Description) },
        { QStringLiteral("actions"), actions ? actions->actionNames() : QStringList() } };
}

// True means the action was offered and requested, not that it had an effect; pressActs() checks
// that. There is no fallback to toggle here.
bool AccessibilityProbe::press(QQuickItem *item) const
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// Gives each accessible item once, in the order met, however many pressable items it stands for.
// The search for it climbs past the root, so an ancestor of the root can be among the results.
// Items with no accessible face are left out; problems() reports them.
QVariantList AccessibilityProbe::pressTargets(QQuickItem *root) const
{
    QVariantList out;
    QSet<QObject *> seen;
    if (root) {
        walk(root, [&](QQuickItem *item) {
            QAccessibleInterface *iface = accessibleFace(item);
            auto *owner = iface ? qobject_cast<QQuickItem *>(iface->object()) : nullptr;
            if (owner && !seen.contains(owner)) {
                seen.insert(owner);
                out << QVariant::fromValue<QObject *>(owner);
            }
        });
    }
    return out;
}

// Returns an empty string when the action raised at least one telling signal, otherwise what went
// wrong. The item needs an interface of its own, as those from pressTargets() have.
QString AccessibilityProbe::pressActs(QQuickItem *item) const
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!iface)
        return (item ? where(item) : QStringLiteral("(gone)"))
            + QStringLiteral(": not in the accessibility tree");
    const QString name = iface->text(QAccessible::Name);
    // Built before the action runs, since that may rename or destroy the item.
    const QString label = where(item) + QStringLiteral(" (\"") + name + QStringLiteral("\")");
    QAccessibleActionInterface *actions = iface->actionInterface();
    const QStringList names = actions ? actions->actionNames() : QStringList();
    QString action;
    if (names.contains(QAccessibleActionInterface::pressAction()))
        action = QAccessibleActionInterface::pressAction();
    else if (names.contains(QAccessibleActionInterface::toggleAction()))
        action = QAccessibleActionInterface::toggleAction();
    else
        return label + QStringLiteral(": no press action");

    ActionSpy spy;
    spy.watch(item);
    // The action may be passed on to a control inside, so those are watched as well. The item
    // itself is skipped because it is already watched, and a second connection would count its
    // signals twice.
    walk(item, [&spy, item](QQuickItem *control) {
        if (control == item)
            return;
        spy.watch(control);
        for (QObject *child : control->children())
            if (child->inherits("QQuickTapHandler"))
                spy.watch(child);
    });
    // The walk skipped the item, so its own tap handlers are added here.
    for (QObject *child : item->children())
        if (child->inherits("QQuickTapHandler"))
            spy.watch(child);
    actions->doAction(action);
    // No event loop runs between the action and this test, so only signals raised during the call
    // itself count; an effect put off to a timer is reported as nothing.
    if (spy.hits() == 0)
        return label + QStringLiteral(": its %1 action does nothing").arg(action.toLower());
    return {};
}

namespace {

// A call that this very process answers (it is the application on the bus): sent without
// blocking, and waited for with the event loop running, which lets the application's
// accessibility bridge handle it. The limit only guards against a bridge that never answers.
QDBusMessage callSelf(QDBusConnection &bus, const QDBusMessage &call)
{
    // After 5000 ms without an answer the call finishes with an error reply, which ends the loop
    // too, so callers must check the reply's type.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, 5000));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
        loop.exec();
    return watcher.reply();
}

} // namespace

// Looks up the accessibility bus, finds this process on it, then finds the action by name and
// invokes it by index. Returns an empty string on success, otherwise the step that failed.
QString AccessibilityProbe::doActionOverBus(QQuickItem *item, const QString &action) const
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!iface)
        return QStringLiteral("the item is not in the accessibility tree");
    const QDBusMessage addressReply
        = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
            QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (addressReply.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("no accessibility bus: ") + addressReply.errorMessage();
    // The connection is kept under this name, so a later call gets the one already open.
    QDBusConnection bus = QDBusConnection::connectToBus(
        addressReply.arguments().value(0).toString(), QStringLiteral("accessibility-probe"));
    if (!bus.isConnected())
        return QStringLiteral("cannot reach the accessibility bus");

    // The application is the connection of this process other than the probe's own.
    QString application;
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString &name : names) {
        // Unique names begin with a colon; skipping the others leaves one name per connection to
        // compare by process id.
        if (name.startsWith(u':') && name != bus.baseService()
            && bus.interface()->servicePid(name).value() == QCoreApplication::applicationPid())
            application = name;
    }
    if (application.isEmpty())
        return QStringLiteral("the application is not on the accessibility bus");

    // Qt's bridge publishes each interface under its unique id, so an id of 42 gives a path ending
    // in /42.
    const QString path
        = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(iface));
    const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
    const QDBusMessage actionsReply = callSelf(bus,
        QDBusMessage::createMethodCall(
            application, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"))
            << actionInterface << QStringLiteral("NActions"));
    if (actionsReply.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("no actions at ") + path + QStringLiteral(": ") + actionsReply.errorMessage();
    // Properties.Get wraps its value in a D-Bus variant, hence the extra unwrapping before the
    // number can be read.
    const int count = actionsReply.arguments().value(0).value<QDBusVariant>().variant().toInt();
    for (int index = 0; index < count; ++index) {
        const QDBusMessage nameReply = callSelf(bus,
            QDBusMessage::createMethodCall(application, path, actionInterface, QStringLiteral("GetName"))
                << index);
        if (nameReply.arguments().value(0).toString() != action)
            continue;
        const QDBusMessage done = callSelf(bus,
            QDBusMessage::createMethodCall(application, path, actionInterface, QStringLiteral("DoAction"))
                << index);
        if (done.type() != QDBusMessage::ReplyMessage)
            return QStringLiteral("DoAction failed: ") + done.errorMessage();
        // The call can succeed on the bus while the bridge answers that the action was not done.
        return done.arguments().value(0).toBool() ? QString() : QStringLiteral("DoAction answered false");
    }
    return QStringLiteral("no action named ") + action + QStringLiteral(" among ") + QString::number(count);
}

// Closes the popups that are direct children of the overlay, by method name since their class is
// private to Qt. It does not wait for a closing transition to end.
void AccessibilityProbe::closePopups(QQuickItem *overlay) const
{
    if (!overlay)
        return;
    for (QObject *child : overlay->children())
        if (child->inherits("QQuickPopup"))
            QMetaObject::invokeMethod(child, "close");
}

void AccessibilityProbe::startRecording()
{
    recorded.clear();
    // Installing twice would save recordUpdate as its own predecessor, and stopping would then
    // leave it in place; a second start therefore only clears the list.
    if (!recording)
        previousHandler = QAccessible::installUpdateHandler(recordUpdate);
    recording = true;
}

// The texts stay until the next start, so stopping again returns the same list and leaves the
// handler alone.
QStringList AccessibilityProbe::stopRecording()
{
    if (recording)
        QAccessible::installUpdateHandler(previousHandler);
    recording = false;
    return recorded;
}

#include "AccessibilityProbe.moc"
