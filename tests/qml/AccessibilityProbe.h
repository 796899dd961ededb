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
    // How many controls problems() looks at under `root`.
    Q_INVOKABLE int pressables(QQuickItem *root) const;

    // The accessible face of `item` itself: {role (QAccessible::Role), name, actions}; empty
    // when the item is not in the tree.
    Q_INVOKABLE QVariantMap describe(QQuickItem *item) const;
    // Presses `item` as assistive technology would: its press action.
    Q_INVOKABLE bool press(QQuickItem *item) const;

    // Records the name changes of alerts and notifications from now on.
    Q_INVOKABLE void startRecording();
    // The names announced since startRecording(), in order; stops recording.
    Q_INVOKABLE QStringList stopRecording();
};
