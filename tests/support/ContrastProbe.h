#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>

class QQuickItem;

// WCAG 2 contrast of the texts on screen, read from the live item tree: every visible text
// under an item, its colour as drawn (its alpha times the opacities above it), and the
// rectangles painted under it in the window, gradients included, composited from the
// window's own colour up. No colour is copied into a test; what the screen draws is what
// is measured.
class ContrastProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Relative luminance of an opaque sRGB colour.
    static qreal luminance(const QColor &color);
    static qreal contrastRatio(const QColor &a, const QColor &b);
    // `top` with its alpha painted over the opaque `bottom`.
    static QColor over(const QColor &top, const QColor &bottom);
    // What AA asks of a text: 3:1 when it is large (bold from 18.66 px, any from 24 px).
    static qreal requiredRatio(qreal pixelSize, bool bold);

    // One entry per visible, enabled, non-empty text under `root`, as
    // {name, text, ratio, required, pixelSize, bold, color, background, truncated, rect,
    // drawn, box}: `ratio` is the lowest over the height the text covers (each gradient
    // sampled at the text's top and bottom and at every stop between), `background` the
    // colour where it is lowest; `rect` the text's painted area in the window, as far as it is
    // not clipped, `drawn` all of it, clipped or not, and `box` the text item's own area.
    // Texts of disabled controls are left out, as AA leaves them out.
    Q_INVOKABLE QVariantList measure(QQuickItem *root) const;
    // Non-text contrast (AA: 3:1) of the band of `item` that lies `depth` pixels inside its
    // left and right sides, at their middle, against what the window paints just outside
    // it: {ratio (the lower of the two sides), inside, outside}. A control's face at a depth
    // past its border, a ring's band at a depth within it. Only rectangles count, as for
    // measure(): a border is the band it draws, a gradient its colour at that point.
    Q_INVOKABLE QVariantMap edge(QQuickItem *item, qreal depth) const;
    // Every visible control and list under `root`, for the layout checks: {item, name, rect},
    // `rect` its area in the window as far as it is not clipped. A text drawn over one that
    // is not its own runs into it.
    Q_INVOKABLE QVariantList controls(QQuickItem *root) const;
};
