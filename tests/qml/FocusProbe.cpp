/*
 * Lists the items a pointer can work and compares window pictures to show whether an item looks
 * different, for instance with and without focus. snapshot() stores a picture and returns its
 * index, which differsAround() takes. Indexes hold until forgetSnapshots() empties the list, after
 * which numbering starts again at 0.
 */
#include "FocusProbe.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

bool hasTapHandler(QQuickItem *item)
{
    for (QObject *child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    return false;
}

bool isControlThatTakesInput(QQuickItem *item)
{
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickSlider")
        || item->inherits("QQuickComboBox") || item->inherits("QQuickSpinBox"))
        return true;
    // A read-only text is no control by itself, but walk() still lists it if it has an enabled tap
    // handler.
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return !item->property("readOnly").toBool();
    return false;
}

void walk(QQuickItem *item, QVariantList &out)
{
    // Disabling an item disables its children too, so leaving the branch here loses no enabled
    // item.
    if (!item->isVisible() || !item->isEnabled())
        return;
    if (isControlThatTakesInput(item)) {
        // A control's own parts (a spin box's text field) are the control.
        out << QVariant::fromValue(item);
        return;
    }
    // Unlike a control, such an item is searched further, so a button inside a mouse area is
    // listed as well.
    if (item->inherits("QQuickMouseArea") || hasTapHandler(item))
        out << QVariant::fromValue(item);
    for (QQuickItem *child : item->childItems())
        walk(child, out);
}

} // namespace

QVariantList FocusProbe::pressables(QQuickItem *root) const
{
    QVariantList out;
    if (root)
        walk(root, out);
    return out;
}

int FocusProbe::snapshot(QQuickItem *item)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    // Without an item or window a null image is stored, so the returned number is still valid;
    // differsAround() answers false for it.
    _images << (window ? window->grabWindow() : QImage());
    return int(_images.size() - 1);
}

bool FocusProbe::differsAround(int a, int b, QQuickItem *item) const
{
    if (!item || a < 0 || b < 0 || a >= _images.size() || b >= _images.size())
        return false;
    const QImage &first = _images.at(a);
    const QImage &second = _images.at(b);
    if (first.size() != second.size() || first.isNull())
        return false;
    // The picture is in device pixels and the item in logical ones. At scale 2, an item of 30x15
    // at (10, 20) becomes 60x30 at (20, 40), and with the margin 72x42 at (14, 34). The item's
    // present position is used, not the one at the time of the pictures.
    const qreal scale = first.devicePixelRatio();
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRect area = QRectF(scene.topLeft() * scale, scene.size() * scale)
                           .toAlignedRect()
                           .adjusted(-6, -6, 6, 6)
                           .intersected(first.rect());
    // The area was cut to the picture, so pixel() stays in range; an item wholly outside leaves
    // nothing to compare and gives false.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y))
                return true;
    return false;
}
