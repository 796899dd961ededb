#include "ContrastProbe.h"

#include <QFont>
#include <QJSValue>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

qreal linear(qreal channel)
{
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}

// Opacity multiplies down the tree: an item at 0.8 in a parent at 0.5 is painted at 0.4.
qreal effectiveOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Scales the alpha the colour already has and does not replace it, so a half-transparent colour at
// factor 0.5 ends at 0.25.
QColor withAlpha(QColor color, qreal factor)
{
    color.setAlphaF(color.alphaF() * factor);
    return color;
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// An item as the window paints it, with the clip of the items above it.
struct Painted
{
    QQuickItem *item;
    QRectF clip;
};

// Items in the order they are painted: an item over what came before it, its children with
// a negative z under it, the others over it, each group by z and then by declaration.
void collect(QQuickItem *item, const QRectF &clip, QList<Painted> &out)
{
    // The whole subtree is dropped, because children cannot be visible or opaque inside such an
    // item.
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    // The item's own clip also applies to itself, and children can only narrow it further.
    QRectF own = clip;
    if (item->clip())
        own &= item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QList<QQuickItem *> children = item->childItems();
    // The sort has to be stable, as items with equal z are painted in declaration order.
    std::stable_sort(
        children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *child : children) {
        if (child->z() < 0)
            collect(child, own, out);
    }
    out.append({ item, own });
    for (QQuickItem *child : children) {
        if (child->z() >= 0)
            collect(child, own, out);
    }
}

// A rectangle painted under a text: its fill or gradient, at its opacity.
struct Layer
{
    QRectF rect;
    qreal opacity;
    QColor color;
    QList<QPair<qreal, QColor>> stops; // sorted by position; empty for a plain fill
    bool vertical = true;

    // Gives the colours the layer may show at this height. A vertical gradient or plain fill has
    // one; a horizontal gradient varies along the line, so all its stops are returned as
    // candidates.
    QList<QColor> colorsAt(qreal sceneY) const
    {
        if (stops.isEmpty())
            return { withAlpha(color, opacity) };
        if (!vertical) {
            QList<QColor> all;
            for (const auto &stop : stops)
                all.append(withAlpha(stop.second, opacity));
            return all;
        }
        // For a rectangle from 100 to 300, a sceneY of 150 gives t = 0.25. Before the first stop
        // and after the last, the nearest stop's colour holds.
        const qreal t = rect.height() > 0 ? (sceneY - rect.top()) / rect.height() : 0;
        if (t <= stops.first().first)
            return { withAlpha(stops.first().second, opacity) };
        for (int i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].first) {
                const qreal span = stops[i].first - stops[i - 1].first;
                const qreal f = span > 0 ? (t - stops[i - 1].first) / span : 1;
                return { withAlpha(mix(stops[i - 1].second, stops[i].second, f), opacity) };
            }
        }
        return { withAlpha(stops.last().second, opacity) };
    }
};

std::optional<Layer> layerOf(const Painted &painted)
{
    QQuickItem *item = painted.item;
    // The check goes by class name, so it also accepts types derived from Rectangle and needs no
    // private Qt header.
    if (!item->inherits("QQuickRectangle"))
        return std::nullopt;
    Layer layer;
    layer.rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) & painted.clip;
    layer.opacity = effectiveOpacity(item);
    layer.color = item->property("color").value<QColor>();
    // Without a gradient object toQObject() returns null, stops stays empty and the plain colour
    // is used.
    if (QObject *gradient = item->property("gradient").value<QJSValue>().toQObject()) {
        QQmlListReference stops(gradient, "stops");
        for (qsizetype i = 0; i < stops.count(); ++i) {
            QObject *stop = stops.at(i);
            layer.stops.append(
                { stop->property("position").toReal(), stop->property("color").value<QColor>() });
        }
        // Stops may be declared in any order, but colorsAt() searches them upwards.
        std::stable_sort(layer.stops.begin(), layer.stops.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
        layer.vertical = gradient->property("orientation").toInt() != Qt::Horizontal;
    }
    return layer;
}

// Puts the nearest named ancestor in front: an unnamed text inside "header" becomes "header/text".
// Without a named ancestor only the item's own name is left, which may be empty.
QString nameOf(const QQuickItem *text)
{
    QString name = text->objectName();
    for (const QQuickItem *up = text->parentItem(); up; up = up->parentItem()) {
        if (!up->objectName().isEmpty())
            return up->objectName() + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("text") : name);
    }
    return name;
}

// Everything the window paints, in its order, from the top of the tree that holds `root`.
QList<Painted> paintedItems(QQuickItem *root)
{
    // Starting at the top matters because backgrounds often belong to ancestors or siblings of
    // root. Both callers have already checked that root has a window.
    QQuickItem *top = root;
    while (top->parentItem())
        top = top->parentItem();
    QList<Painted> painted;
    collect(top, QRectF(0, 0, root->window()->width(), root->window()->height()), painted);
    return painted;
}

// The colour the window shows at `point` (scene coordinates): every rectangle that covers
// it, its border where the point lies within the border's width, in the order painted.
QColor colourSeen(const QList<Painted> &painted, const QColor &windowColour, const QPointF &point)
{
    QColor seen = windowColour;
    for (const Painted &p : painted) {
        std::optional<Layer> layer = layerOf(p);
        if (!layer || !layer->rect.contains(point))
            continue;
        QQuickItem *item = p.item;
        const QRectF whole = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QColor fill;
        if (!layer->vertical && !layer->stops.isEmpty()) {
            // A horizontal gradient: its colour at the point's x.
            Layer across = *layer;
            across.vertical = true;
            across.rect = QRectF(whole.top(), whole.left(), whole.height(), whole.width());
            fill = across.colorsAt(point.x()).first();
        } else {
            fill = layer->colorsAt(point.y()).first();
        }
        seen = ContrastProbe::over(fill, seen);
        // A border no one set reads as 1 px of opaque black, yet Qt does not draw it: that one
        // counts as none.
        QObject *border = item->property("border").value<QObject *>();
        const QColor borderColour = border ? border->property("color").value<QColor>() : QColor();
        qreal width = border ? border->property("width").toReal() : 0;
        if (width == 1 && borderColour == QColor(Qt::black))
            width = 0;
        const qreal fromEdge = qMin(qMin(point.x() - whole.left(), whole.right() - point.x()),
            qMin(point.y() - whole.top(), whole.bottom() - point.y()));
        if (width > 0 && fromEdge < width)
            seen = ContrastProbe::over(withAlpha(borderColour, layer->opacity), seen);
    }
    return seen;
}

} // namespace

// The weights add up to 1, so white gives 1 and black 0. Alpha is ignored, so colours must be
// blended first.
qreal ContrastProbe::luminance(const QColor &color)
{
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, equal colours
// give 1.
qreal ContrastProbe::contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The bottom colour is taken as opaque, and so is the result.
QColor ContrastProbe::over(const QColor &top, const QColor &bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
        top.greenF() * a + bottom.greenF() * (1 - a), top.blueF() * a + bottom.blueF() * (1 - a));
}

// The WCAG AA limits: 24 px is 18 pt and 18.66 px about 14 pt at 96 dpi. Text of 20 px thus needs
// 3.0 when bold and 4.5 otherwise.
qreal ContrastProbe::requiredRatio(qreal pixelSize, bool bold)
{
    const bool large = pixelSize >= 24 || (bold && pixelSize >= 18.66);
    return large ? 3.0 : 4.5;
}

QVariantList ContrastProbe::measure(QQuickItem *root) const
{
    QVariantList results;
    if (!root || !root->window())
        return results;
    QQuickWindow *window = root->window();
    const QList<Painted> painted = paintedItems(root);
    const qreal dpi = window->screen() ? window->screen()->logicalDotsPerInch() : 96;

    for (int index = 0; index < painted.size(); ++index) {
        QQuickItem *text = painted[index].item;
        if (!text->inherits("QQuickText") || !text->isEnabled())
            continue;
        if (text != root && !root->isAncestorOf(text))
            continue;
        const QString content = text->property("text").toString();
        if (content.trimmed().isEmpty())
            continue;
        // The laid-out text can be larger than its item, so "drawn", the clipped "rect" and the
        // item's "box" are reported separately for the caller to compare.
        const QRectF drawn = text->mapRectToScene(text->boundingRect());
        const QRectF area = drawn & painted[index].clip;
        if (area.isEmpty())
            continue;

        QList<Layer> layers;
        // Only items earlier in the list are looked at, since later ones are painted over the
        // text.
        for (int below = 0; below < index; ++below) {
            if (std::optional<Layer> layer = layerOf(painted[below]); layer && layer->rect.intersects(area))
                layers.append(*layer);
        }
        // A vertical gradient changes course only at its stops, so the text's edges and the stops
        // between them are sampled. For a text from 10 to 30 over a gradient from 0 to 100 with a
        // stop at 0.2, that adds y = 20.
        QList<qreal> samples { area.top(), area.bottom() };
        for (const Layer &layer : layers) {
            for (const auto &stop : layer.stops) {
                const qreal y = layer.rect.top() + stop.first * layer.rect.height();
                if (layer.vertical && y > area.top() && y < area.bottom())
                    samples.append(y);
            }
        }

        const QColor textColor = withAlpha(text->property("color").value<QColor>(), effectiveOpacity(text));
        qreal lowest = std::numeric_limits<qreal>::max();
        QColor lowestBackground;
        for (qreal y : samples) {
            // Layers are applied from the bottom up. Each candidate colour of a layer is combined
            // with each background so far, so two horizontal gradients of three stops give nine
            // backgrounds.
            QList<QColor> backgrounds { window->color() };
            for (const Layer &layer : layers) {
                QList<QColor> next;
                for (const QColor &below : backgrounds) {
                    for (const QColor &c : layer.colorsAt(y))
                        next.append(over(c, below));
                }
                backgrounds = next;
            }
            for (const QColor &background : backgrounds) {
                // A translucent text takes on some of its background, so it is blended before
                // comparing.
                const qreal ratio = contrastRatio(over(textColor, background), background);
                if (ratio < lowest) {
                    lowest = ratio;
                    lowestBackground = background;
                }
            }
        }

        const QFont font = text->property("font").value<QFont>();
        // pixelSize() is -1 for a font set in points, which are converted here: 12 pt at 96 dpi is
        // 16 px.
        const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi / 72;
        const bool bold = font.weight() >= QFont::Bold;
        results.append(QVariantMap {
            { QStringLiteral("name"), nameOf(text) },
            { QStringLiteral("text"), content },
            { QStringLiteral("ratio"), lowest },
            { QStringLiteral("required"), requiredRatio(pixels, bold) },
            { QStringLiteral("pixelSize"), pixels },
            { QStringLiteral("bold"), bold },
            { QStringLiteral("color"), textColor.name(QColor::HexArgb) },
            { QStringLiteral("background"), lowestBackground.name() },
            { QStringLiteral("truncated"), text->property("truncated").toBool() },
            { QStringLiteral("rect"), area },
            { QStringLiteral("drawn"), drawn },
            { QStringLiteral("box"), text->mapRectToScene(QRectF(0, 0, text->width(), text->height())) },
            { QStringLiteral("item"), QVariant::fromValue(text) },
        });
    }
    return results;
}

QVariantMap ContrastProbe::edge(QQuickItem *item, qreal depth) const
{
    if (!item || !item->window())
        return {};
    const QList<Painted> painted = paintedItems(item);
    const QColor windowColour = item->window()->color();
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Far enough out to miss the antialiased edge, near enough to stay on what surrounds it.
    constexpr qreal OUTSIDE = 1.5;
    const qreal y = rect.center().y();
    qreal lowest = std::numeric_limits<qreal>::max();
    QColor inside, outside;
    for (const auto &[in, out] : { std::pair(rect.left() + depth, rect.left() - OUTSIDE),
             std::pair(rect.right() - depth, rect.right() + OUTSIDE) }) {
        const QColor a = colourSeen(painted, windowColour, QPointF(in, y));
        const QColor b = colourSeen(painted, windowColour, QPointF(out, y));
        const qreal ratio = contrastRatio(a, b);
        if (ratio < lowest) {
            lowest = ratio;
            inside = a;
            outside = b;
        }
    }
    return { { QStringLiteral("ratio"), lowest }, { QStringLiteral("inside"), inside.name() },
        { QStringLiteral("outside"), outside.name() } };
}

QVariantList ContrastProbe::controls(QQuickItem *root) const
{
    QVariantList results;
    if (!root || !root->window())
        return results;
    for (const Painted &painted : paintedItems(root)) {
        QQuickItem *item = painted.item;
        // Root itself is left out here, whereas measure() includes it if it is a text.
        if (item == root || !root->isAncestorOf(item))
            continue;
        if (!item->inherits("QQuickControl") && !item->inherits("QQuickFlickable"))
            continue;
        // A control scrolled or clipped entirely out of view has an empty area and is skipped.
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) & painted.clip;
        if (area.isEmpty())
            continue;
        // An unnamed item also gets its class name, as in "page/text (QQuickFlickable)", because
        // nameOf() alone would not tell it from its siblings.
        results.append(QVariantMap { { QStringLiteral("item"), QVariant::fromValue(item) },
            { QStringLiteral("name"),
                nameOf(item)
                    + (item->objectName().isEmpty() ? QStringLiteral(" (%1)").arg(
                           QString::fromLatin1(item->metaObject()->className()))
                                                    : QString()) },
            { QStringLiteral("rect"), area } });
    }
    return results;
}
