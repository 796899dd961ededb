#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QVariantList>

class QQuickItem;

// What the keyboard reaches on a screen and whether its focus can be seen. Exposed to QML
// as `Focus`.
class FocusProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Every enabled, visible item under `root` that a finger or a mouse works: mouse areas,
    // buttons, items with an enabled tap handler, sliders, editable texts, combo and spin
    // boxes (not the parts inside one of these).
    Q_INVOKABLE QVariantList pressables(QQuickItem *root) const;

    // Takes a picture of the window of `item` as it is now; returns its number.
    Q_INVOKABLE int snapshot(QQuickItem *item);
    // Whether pictures `a` and `b` differ within `item`'s area on screen, or a few pixels
    // around it (where a focus ring is drawn).
    Q_INVOKABLE bool differsAround(int a, int b, QQuickItem *item) const;
    Q_INVOKABLE void forgetSnapshots() { _images.clear(); }

private:
    QList<QImage> _images;
};
