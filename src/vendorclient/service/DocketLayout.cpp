/*
 * Turns an order and a parsed template into docket items. layOut first stores the order's values
 * by name in _templateData; buildItems then walks the root's direct children, adding the values of
 * the current product, option or discount to that same map just before it lays out their line.
 * processTemplateLine does one element: it tests the condition, picks the role and width, fills
 * the placeholders from the map and has generateXMLLine cut the text into columns. _paper,
 * _allergyNote, _docketWidth and the map must therefore be set before a line is processed. toXml
 * uses none of this state.
 */
#include "DocketLayout.h"

#include "Logging.h"
#include "model/AllergyNote.h"
#include "model/LeadingNumber.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

// Its width of 32 takes the place of DOCKET_WIDTH unless a paper is given. It has no optionline,
// so options print beside the product name. The "$" before a placeholder is plain text and prints
// even when the value is absent.
const QString DocketLayout::defaultTemplate1 = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<docket version="1" cutmode="full" width="32">
  <line>CORVELLA ORDER</line>
  <line>Order No.: {{order_number}}</line>
  <line>Customer.: {{customer_name}}</line>
  <hr/>
  <line>Date.: {{order_date}}</line>
  <hr/>
  <line showif="has_products">Products x{{product_count}}</line>
  <products>
    <productline>
      <leftcol>{{product_name}} - {{product_options}}</leftcol>
      <rightcol>${{product_cost}}</rightcol>
    </productline>
  </products>
  <hr showif="has_products"/>
  <line>Order Summary:</line>
  <line><leftcol>Subtotal</leftcol><rightcol>${{order_sub_total}}</rightcol></line>
  <line><leftcol>Total Discount</leftcol><rightcol>${{order_discount_total}}</rightcol></line>
  <line><leftcol>Order Total</leftcol><rightcol>${{order_total}}</rightcol></line>
  <line><leftcol>Total inc GST</leftcol><rightcol>${{order_total_inc_gst}}</rightcol></line>
  <line>Note: {{order_note}}</line>
  <hr/>
  <line showif="has_discounts">Discounts</line>
  <discounts>
    <discountline>
      <leftcol>{{discount_message}}</leftcol>
      <rightcol>${{discount_amount}}</rightcol>
    </discountline>
  </discounts>
  <hr showif="has_discounts"/>
</docket>
)");

namespace {

using DocketItem = DocketLayout::DocketItem;
using DocketItems = DocketLayout::DocketItems;

// An absent text (a null QString) is an entry without a value.
QVariant textEntry(const QString &text)
{
    // Absent and empty texts both print as nothing but differ in conditions: an empty one reads as
    // 0, an absent one is neither true nor false. The invalid QVariant keeps them apart however
    // QVariant treats a wrapped null text.
    return text.isNull() ? QVariant() : QVariant(text);
}

// The text as the printer gets it, one code point per printed character. Control
// characters (a line break in a note, a tab) would break the fixed-width layout, and some
// cannot be stored in XML at all: each becomes a blank. Non-characters are dropped.
QList<char32_t> printable(const QString &text)
{
    QList<char32_t> out;
    out.reserve(text.size());
    // Going through UCS-4 makes a character outside the basic plane count as one column instead of
    // two, and keeps a wrap from cutting its surrogate pair in half.
    for (char32_t c : text.toUcs4()) {
        if (c == 0xFFFE || c == 0xFFFF)
            continue;
        out.append(c < 0x20 || (c >= 0x7F && c <= 0x9F) ? U' ' : c);
    }
    return out;
}

QString fromCodePoints(const QList<char32_t> &codePoints, qsizetype from = 0, qsizetype count = -1)
{
    if (count < 0 || from + count > codePoints.size())
        count = codePoints.size() - from;
    return QString::fromUcs4(codePoints.constData() + from, count);
}

QString trimmedEnd(const QString &text)
{
    // Blanks at the start stay, because they are what pushes a lone right column to the edge.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

DocketItem printedLine(const QString &text, DocketItem::Role role = DocketItem::Plain)
{
    return { DocketItem::Line, text, role };
}

// The placeholder names an element's own text and its columns use, in lower case.
QStringList placeholderNames(const DocketTemplateElement &element)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([A-Za-z0-9_]+)\\}\\}"));
    QStringList names;
    const auto collect = [&](const DocketTemplateElement &from) {
        for (const QString &piece : from.textPieces) {
            for (auto it = placeholder.globalMatch(piece); it.hasNext();)
                names.append(it.next().captured(1).toLower());
        }
    };
    // An element's own text counts towards its role even when it has columns, although
    // processTemplateLine then prints the columns alone.
    collect(element);
    for (const QString &column : { QStringLiteral("leftcol"), QStringLiteral("rightcol") }) {
        if (const DocketTemplateElement *child = element.firstChild(column))
            collect(*child);
    }
    return names;
}

} // namespace

std::shared_ptr<const DocketTemplateElement> DocketLayout::builtInTemplate()
{
    // Parsed once and shared. layOut compares pointers to tell whether it already used this
    // template, so every call must return the same object.
    static const std::shared_ptr<const DocketTemplateElement> parsed
        = DocketTemplate::parse(defaultTemplate1);
    return parsed;
}

std::optional<DocketLayout::Docket> DocketLayout::layOut(std::shared_ptr<const DocketTemplateElement> root,
    const OrderModel &order, const QString &orderDate, const std::optional<Paper> &paper)
{
    if (!root)
        root = builtInTemplate();
    // buildItems reads the paper for the width, and roleOf reads the allergy flag, so both are set
    // before any line is laid out.
    _paper = paper;
    _allergyNote = AllergyNote::applies(order.note);
    setOrderData(order, orderDate);
    std::optional<DocketItems> items = buildItems(*root, order);
    // A second pass is worth making only with another template; the built-in one would pass the
    // limits again in the same way.
    if (!items && root != builtInTemplate()) {
        qCWarning(lcDocket).nospace()
            << "Docket for order " << order.so_id << " passes " << MAX_DOCKET_LINES << " lines or "
            << MAX_DOCKET_CHARACTERS << " characters; using the built-in template";
        root = builtInTemplate();
        // The abandoned pass left its last product, option and discount values in the map.
        // Clearing removes them, and the order's own values with them, so setOrderData has to run
        // again.
        _templateData.clear();
        setOrderData(order, orderDate);
        items = buildItems(*root, order);
    }
    if (!items)
        return std::nullopt;
    // After a fallback, root is the built-in template, so the cut mode comes from the template
    // that gave the items. _docketWidth was set by the same buildItems pass.
    return Docket { root->attribute(QStringLiteral("cutmode")).value_or(QStringLiteral("full")), _docketWidth,
        *std::move(items) };
}

void DocketLayout::setOrderData(const OrderModel &order, const QString &orderDate)
{
    _templateData.insert(QStringLiteral("customer_name"), textEntry(order.customer_name));
    // The last three characters, so "1000457" prints as "457"; a shorter identifier prints whole.
    _templateData.insert(QStringLiteral("order_number"), textEntry(order.so_id.right(3)));
    _templateData.insert(QStringLiteral("order_note"), textEntry(order.note));
    _templateData.insert(QStringLiteral("order_date"), orderDate);
    // As a condition, a count is true at 1 and neither true nor false from 2 on, so templates test
    // has_products instead.
    _templateData.insert(QStringLiteral("product_count"), int(order.products.size()));
    _templateData.insert(QStringLiteral("has_products"), !order.products.isEmpty());
    _templateData.insert(QStringLiteral("order_sub_total"), textEntry(order.subtotalString));
    _templateData.insert(QStringLiteral("order_discount_total"), textEntry(order.discountTotalString));
    _templateData.insert(QStringLiteral("order_total"), textEntry(order.orderTotalString));
    _templateData.insert(QStringLiteral("order_total_inc_gst"), textEntry(order.totalIncGstString));
    _templateData.insert(QStringLiteral("has_discounts"), !order.discounts.isEmpty());
}

std::optional<DocketLayout::DocketItems> DocketLayout::buildItems(
    const DocketTemplateElement &root, const OrderModel &order)
{
    // A paper's width is taken as given. Otherwise the template's width is held to
    // MAX_DOCKET_WIDTH, so 5000 becomes 1000, and DOCKET_WIDTH stands in when no number can be
    // read.
    _docketWidth = _paper
        ? _paper->width
        : qMin(LeadingNumber::clampedInt(root.attribute(QStringLiteral("width")).value_or(QString()))
                   .value_or(DOCKET_WIDTH),
            MAX_DOCKET_WIDTH);
    DocketItems items;
    qsizetype characters = 0;
    // Checked at every addition, so the work stops as soon as the docket is too long.
    const auto add = [&](const DocketItems &more) {
        // The extra one per item makes blank lines and rules, which have no text, count towards
        // the character limit too.
        for (const DocketItem &item : more)
            characters += item.text.size() + 1;
        items += more;
        return items.size() <= MAX_DOCKET_LINES && characters <= MAX_DOCKET_CHARACTERS;
    };
    // Elements of other names are skipped. A showif or hideif on products or discounts itself is
    // not looked at; it works on the line elements inside them.
    for (const auto &child : root.children) {
        const DocketTemplateElement &element = *child;
        if (element.name == QLatin1String("line")) {
            if (!add(processTemplateLine(element)))
                return std::nullopt;
        } else if (element.name == QLatin1String("hr")) {
            if (isShown(element) && !add({ { DocketItem::Hr, QString() } }))
                return std::nullopt;
        } else if (element.name == QLatin1String("products")) {
            const DocketTemplateElement *productLine = element.firstChild(QStringLiteral("productline"));
            if (!productLine)
                continue;
            const int spacing
                = qMin(LeadingNumber::clampedInt(
                           productLine->attribute(QStringLiteral("spacing")).value_or(QString()))
                           .value_or(0),
                    MAX_PRODUCT_SPACING);
            const DocketTemplateElement *optionLine = element.firstChild(QStringLiteral("optionline"));
            // Each round overwrites the same three entries, so they must be set before the
            // product's line is processed.
            for (const ProductModel &product : order.products) {
                _templateData.insert(QStringLiteral("product_name"), textEntry(product.productName));
                _templateData.insert(
                    QStringLiteral("product_options"), textEntry(product.productOptionsString));
                _templateData.insert(QStringLiteral("product_cost"), textEntry(product.productCostString));
                const DocketItems productItems = processTemplateLine(*productLine);
                if (!add(productItems))
                    return std::nullopt;
                // A product line that is hidden or comes out empty takes its option lines with it;
                // the blank rows below are still added.
                if (!productItems.isEmpty() && optionLine && !product.productOptionsString.isEmpty()) {
                    // "Large, Oat milk" gives two option lines, "Large" and "Oat milk"; the trim
                    // removes the blank after the comma.
                    for (const QString &option : product.productOptionsString.split(u',')) {
                        _templateData.insert(QStringLiteral("option"), option.trimmed());
                        if (!add(processTemplateLine(*optionLine)))
                            return std::nullopt;
                    }
                }
                // One blank row always follows a product and spacing adds to it: spacing 2 gives
                // three rows.
                for (int i = 0; i < spacing + 1; ++i) {
                    if (!add({ printedLine(QString(), DocketItem::Item) }))
                        return std::nullopt;
                }
            }
        } else if (element.name == QLatin1String("discounts")) {
            const DocketTemplateElement *discountLine = element.firstChild(QStringLiteral("discountline"));
            if (!discountLine)
                continue;
            for (const DiscountModel &discount : order.discounts) {
                _templateData.insert(QStringLiteral("discount_message"), textEntry(discount.discountMessage));
                _templateData.insert(QStringLiteral("discount_amount"), textEntry(discount.discountAmount));
                if (!add(processTemplateLine(*discountLine)))
                    return std::nullopt;
            }
        }
    }
    return items;
}

std::optional<bool> DocketLayout::looseTruth(const QString &entryName) const
{
    // The name must match the stored key exactly, in lower case; unlike a placeholder's name it is
    // not converted.
    const QVariant entry = _templateData.value(entryName);
    if (!entry.isValid() || entry.isNull())
        return std::nullopt;
    double number = 0;
    if (entry.typeId() == QMetaType::Bool) {
        return entry.toBool();
    } else if (entry.typeId() == QMetaType::QString) {
        // A text counts as the number it reads as; empty or blank text reads as 0.
        const QString text = entry.toString().trimmed();
        bool ok = true;
        number = text.isEmpty() ? 0 : text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        number = entry.toDouble();
    }
    // Just 1 and 0 count: "1.00" is true and "0.00" is false, while "2.50" is neither.
    if (number == 1)
        return true;
    if (number == 0)
        return false;
    return std::nullopt;
}

bool DocketLayout::isShown(const DocketTemplateElement &element) const
{
    // hideif wins: when it is set, showif is not read. The comparisons with true and false are
    // deliberate, since an entry that is neither fails both and hides the element; negating the
    // optional would test for a missing value instead.
    const QString hideIf = element.attribute(QStringLiteral("hideif")).value_or(QString());
    if (!hideIf.isEmpty())
        return looseTruth(hideIf) == false;
    const QString showIf = element.attribute(QStringLiteral("showif")).value_or(QString());
    if (!showIf.isEmpty())
        return looseTruth(showIf) == true;
    return true;
}

DocketLayout::DocketItems DocketLayout::processTemplateLine(const DocketTemplateElement &element) const
{
    if (!isShown(element))
        return {};
    const DocketItem::Role role = roleOf(element);
    // The printer sets the order number in double width: it gets half of the paper.
    const int width = _paper && role == DocketItem::OrderNumber ? _paper->numberWidth : _docketWidth;
    const DocketTemplateElement *left = element.firstChild(QStringLiteral("leftcol"));
    const DocketTemplateElement *right = element.firstChild(QStringLiteral("rightcol"));
    // A missing column is passed on as std::nullopt, not as empty text, because generateXMLLine
    // treats the two differently.
    if (left && right)
        return generateXMLLine(templateBlockToString(*left), templateBlockToString(*right), width, role);
    if (left)
        return generateXMLLine(templateBlockToString(*left), std::nullopt, width, role);
    if (right)
        return generateXMLLine(std::nullopt, templateBlockToString(*right), width, role);
    return generateXMLLine(templateBlockToString(element), std::nullopt, width, role);
}

DocketLayout::DocketItem::Role DocketLayout::roleOf(const DocketTemplateElement &element) const
{
    // The order of the tests decides when an element holds several placeholders: one with both the
    // order number and the note is an OrderNumber, and so gets the number's width on paper.
    // "product_count" makes its heading an Item by its prefix.
    const QStringList names = placeholderNames(element);
    if (names.contains(QLatin1String("order_number")))
        return DocketItem::OrderNumber;
    if (_allergyNote && names.contains(QLatin1String("order_note")))
        return DocketItem::AllergyNote;
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("product_")) || name.startsWith(QLatin1String("discount_"))
            || name == QLatin1String("option"))
            return DocketItem::Item;
    }
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("order_")) && name.contains(QLatin1String("total")))
            return DocketItem::Total;
    }
    return DocketItem::Plain;
}

QString DocketLayout::templateBlockToString(const DocketTemplateElement &element) const
{
    // The pieces were trimmed while parsing and are joined without a blank, so "Total", a comment
    // and "due" give "Totaldue".
    return replaceValuesInString(element.textPieces.join(QString()));
}

QString DocketLayout::replaceValuesInString(const QString &text) const
{
    // Values are inserted in a single pass and not searched again, so a note that contains
    // "{{order_total}}" prints those characters as they are. The pattern must accept the same
    // names as the one in placeholderNames, or roles and filled text would disagree.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{[A-Za-z0-9_]+\\}\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += getDataForTag(match.captured());
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString DocketLayout::getDataForTag(const QString &placeholder) const
{
    // Strips two braces from each end: "{{Order_Total}}" has 15 characters, of which the middle 11
    // become "order_total". An unknown name yields empty text, so its placeholder disappears from
    // the line.
    const QString name = placeholder.mid(2, placeholder.size() - 4).toLower();
    const QVariant value = _templateData.value(name);
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

DocketLayout::DocketItems DocketLayout::generateXMLLine(
    const std::optional<QString> &left, const std::optional<QString> &right, int width, DocketItem::Role role)
{
    const QList<char32_t> leftText = printable(left.value_or(QString()));
    const QList<char32_t> rightText = printable(right.value_or(QString()));
    const qsizetype rightLength = rightText.size();

    if (!left) {
        // A right column alone stands at the right edge, with the blanks before it.
        if (rightLength == 0 || rightLength > width)
            return {};
        const QString line = trimmedEnd(QString(width - rightLength, u' ') + fromCodePoints(rightText));
        if (line.trimmed().isEmpty())
            return {};
        return { printedLine(line, role) };
    }

    const bool hasRight = rightLength > 0;
    // Later pieces keep to the same room as the first, leaving the right column free below the
    // price. With width 32 and "$5.50", the room is 32 - (5 + 2) = 25.
    const qsizetype room = hasRight ? width - (rightLength + COLUMN_SPACING) : width;
    // An empty left text drops the line, its right text included. Refusing a room of zero or less
    // also protects the division below.
    if (leftText.isEmpty() || room <= 0)
        return {};
    // Rounds up, and cuts by count, not at words: 28 characters in a room of 25 make (28 + 24) /
    // 25 = 2 pieces, of 25 and 3.
    const qsizetype pieces = (leftText.size() + room - 1) / room;
    DocketItems lines;
    for (qsizetype i = 0; i < pieces; ++i) {
        const qsizetype start = i * room;
        const qsizetype length = qMin(room, leftText.size() - start);
        QString text = fromCodePoints(leftText, start, length);
        // Since length is at most room, at least COLUMN_SPACING blanks remain here, and the first
        // line fills the width exactly before trimming.
        if (i == 0 && hasRight)
            text += QString(width - (length + rightLength), u' ') + fromCodePoints(rightText);
        // A piece of blanks alone prints nothing: blank lines come only from the product rows.
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            lines.append(printedLine(trimmed, role));
    }
    return lines;
}

QByteArray DocketLayout::toXml(const Docket &docket)
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    // Puts each child on a line of its own; the text inside a line element is not changed by the
    // indenting.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("docket"));
    // The template's "cutmode" is written under the name "cut". Width and roles are not written.
    writer.writeAttribute(QStringLiteral("cut"), docket.cut);
    for (const DocketItem &item : docket.items) {
        if (item.kind == DocketItem::Hr)
            writer.writeEmptyElement(QStringLiteral("hr"));
        else if (item.text.isEmpty())
            writer.writeEmptyElement(QStringLiteral("line"));
        else
            writer.writeTextElement(QStringLiteral("line"), item.text);
    }
    // Closing the root by hand: writeEndDocument would add a line feed after the end tag.
    writer.writeEndElement();
    return out;
}
