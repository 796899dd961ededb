#include "DocketPreview.h"

#include "DocketTemplate.h"

#include <QXmlStreamReader>

namespace DocketPreview {

QString sampleOrderJson()
{
    return QStringLiteral(R"({"order": [{"so_id": "1000457", "customer_name": "Sam Lee", "status": "PENDING",
  "note": "Extra hot, please", "subtotal": "13.00", "discount_total": "1.00", "order_total": "12.00",
  "total_inc_gst": "12.00",
  "items": [{"soi_id": "1", "product": "Flat White", "options": "Large, Oat milk", "item_total": "5.50"},
            {"soi_id": "2", "product": "Banana Bread", "options": "Toasted", "item_total": "7.50"}],
  "discounts": [{"discount_message": "Loyalty card", "discount_amount": "1.00"}]}]})");
}

std::optional<TemplateError> templateError(const QString &xml)
{
    if (DocketTemplate::parse(xml))
        return std::nullopt;
    // The writer said no; read again only to say where.
    QXmlStreamReader reader(xml);
    bool sawRoot = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            sawRoot = true;
    }
    TemplateError error { reader.lineNumber(), reader.columnNumber(), reader.errorString() };
    // Well-formed XML that the writer still refuses: no element at all, or nesting deeper
    // than it reads.
    if (!reader.hasError())
        error.message = sawRoot ? QStringLiteral("the template nests too deeply for the docket writer")
                                : QStringLiteral("the template has no root element");
    return error;
}

} // namespace DocketPreview
