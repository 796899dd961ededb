#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QQuickItem;

// What assistive technology finds in a screen. Exposed to QML as `Accessibility`; meaningful
// only where the accessibility tree is real (QAccessible active: under X with the AT-SPI bus).
class AccessibilityProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~AccessibilityProbe() override;

    Q_INVOKABLE bool active() const;

    // Every enabled, visible MouseArea, TapHandler or button under `root` that is not, itself
    // or through its nearest accessible ancestor, pressable with a name: one line each,
    // "where: what is missing". Empty when all are.
    Q_INVOKABLE QStringList problems(QQuickItem *root) const;
    // Every visible text field under `root` that a screen reader would announce with no
    // name: "where: what is missing". A password field, whose name Qt 6.4 does not hand on,
    // may be named by its description instead.
    Q_INVOKABLE QStringList unnamedFields(QQuickItem *root) const;
    // How many controls problems() looks at under `root`.
    Q_INVOKABLE int pressables(QQuickItem *root) const;

    // The accessible face of `item` itself: {role (QAccessible::Role), name, description,
    // actions}; empty when the item is not in the tree.
    Q_INVOKABLE QVariantMap describe(QQuickItem *item) const;
    // Presses `item` as assistive technology would: its press action.
    Q_INVOKABLE bool press(QQuickItem *item) const;

    // The items under `root` whose accessible face takes the presses of a control that
    // problems() looks at, each once, in the order of the walk.
    Q_INVOKABLE QVariantList pressTargets(QQuickItem *root) const;
    // Invokes the press (or else the toggle) action of `item`'s accessible face and tells
    // whether it acted as a tap does: empty when a signal of the item or of a control under
    // it was emitted (clicked, tapped, toggled, or a signal of the view's own), else
    // "where ("name"): what went wrong".
    Q_INVOKABLE QString pressActs(QQuickItem *item) const;

    // Invokes the action named `action` ("Press") of `item` as a screen reader does: over the
    // accessibility bus, through the AT-SPI Action interface of the item's object. Empty when
    // the call was answered with success, else what failed.
    Q_INVOKABLE QString doActionOverBus(QQuickItem *item, const QString &action) const;

    // Closes every pop-up that lives in `overlay` (the window's Overlay.overlay).
    Q_INVOKABLE void closePopups(QQuickItem *overlay) const;

    // Records the name changes of alerts and notifications from now on.
    Q_INVOKABLE void startRecording();
    // The names announced since startRecording(), in order; stops recording.
    Q_INVOKABLE QStringList stopRecording();
};
