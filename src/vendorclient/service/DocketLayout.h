#pragma once

#include "model/OrderModel.h"
#include "service/DocketTemplate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

// Lays an order out from a docket template into fixed-width lines, and writes those lines
// as the docket's XML. Each line remembers what it came from, so that a printer can set the
// order number large and an allergy note in bold; the XML carries the text alone. A docket
// that grows past the limits is laid out from the built-in template instead.
class DocketLayout
{
public:
    // The width when the template names none.
    static constexpr int DOCKET_WIDTH = 42;
    // The least number of blanks between a left and a right column.
    static constexpr int COLUMN_SPACING = 2;
    // No receipt printer is this wide; a wider template width or spacing is held to this,
    // so that a mistyped number cannot exhaust memory while the accept is being handled.
    static constexpr int MAX_DOCKET_WIDTH = 1000;
    static constexpr int MAX_PRODUCT_SPACING = 1000;
    // Each number of a template is held, their product is not: a docket that grows past
    // either of these is laid out from the built-in template instead, as for a broken one.
    // No till roll holds that much, and building it would hold up the accept.
    static constexpr qsizetype MAX_DOCKET_LINES = 10000;
    static constexpr qsizetype MAX_DOCKET_CHARACTERS = qsizetype(256) * 1024;
    // The built-in template, used when the template file is missing or not well-formed.
    static const QString defaultTemplate1;

    // One output item of a docket: a printed line (a blank line when its text is empty)
    // or a horizontal rule, with the part of the docket it belongs to.
    struct DocketItem
    {
        enum Kind { Line, Hr };
        // Last, so that `{ DocketItem::Line, "…" }` stays a plain line.
        enum Role {
            Plain,
            // From a template element that holds the order number.
            OrderNumber,
            // From the element of the order note, when the note warns of an allergy.
            AllergyNote,
            // From an element of a product, an option or a discount.
            Item,
            // From an element that holds one of the order's sums.
            Total,
        };
        Kind kind = Line;
        QString text;
        Role role = Plain;
        bool operator==(const DocketItem &other) const = default;
    };
    using DocketItems = QList<DocketItem>;

    struct Docket
    {
        QString cut;
        int width = DOCKET_WIDTH;
        DocketItems items;
    };

    // How wide to lay out: the template's own width for the docket file, or a printer's
    // paper, where the order number prints in double width and so gets half of it.
    struct Paper
    {
        int width = DOCKET_WIDTH;
        int numberWidth = DOCKET_WIDTH;
    };

    static std::shared_ptr<const DocketTemplateElement> builtInTemplate();

    // Lays `order` out from `root` (the built-in template when that grows too long), with
    // `orderDate` as its "order_date". Nothing when even the built-in template gives a
    // docket past the limits (an order of thousands of products).
    std::optional<Docket> layOut(std::shared_ptr<const DocketTemplateElement> root, const OrderModel &order,
        const QString &orderDate, const std::optional<Paper> &paper = std::nullopt);

    // The declaration, a line feed and the `docket` element, one child a line.
    static QByteArray toXml(const Docket &docket);

    // The condition and layout of a `line`, `productline`, `optionline` or `discountline`.
    DocketItems processTemplateLine(const DocketTemplateElement &element) const;
    // The element's own text pieces, joined, with their placeholders filled.
    QString templateBlockToString(const DocketTemplateElement &element) const;
    // Fills every "{{name}}" placeholder of `text`; other text stays as it is.
    QString replaceValuesInString(const QString &text) const;
    // The value of one matched placeholder, "{{name}}", as text.
    QString getDataForTag(const QString &placeholder) const;
    // The column layout: `left` wrapped to the room that the right text leaves, `right` at
    // the right edge of the first line. Without a left text (not merely an empty one) the
    // right text stands alone at the right edge.
    static DocketItems generateXMLLine(const std::optional<QString> &left,
        const std::optional<QString> &right, int width, DocketItem::Role role = DocketItem::Plain);

    const QVariantMap &templateData() const { return _templateData; }
    int docketWidth() const { return _docketWidth; }

private:
    void setOrderData(const OrderModel &order, const QString &orderDate);
    // Three-valued: true, false, or neither (a missing entry, a text that is no number).
    std::optional<bool> looseTruth(const QString &entryName) const;
    bool isShown(const DocketTemplateElement &element) const;
    DocketItem::Role roleOf(const DocketTemplateElement &element) const;
    // Nothing when the docket grows past its limits.
    std::optional<DocketItems> buildItems(const DocketTemplateElement &root, const OrderModel &order);

    QVariantMap _templateData;
    int _docketWidth = DOCKET_WIDTH;
    std::optional<Paper> _paper;
    bool _allergyNote = false;
};
