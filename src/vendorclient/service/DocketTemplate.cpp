#include "DocketTemplate.h"

#include <QXmlStreamReader>

std::optional<QString> DocketTemplateElement::attribute(const QString &attributeName) const
{
    for (const auto &[key, value] : attributes) {
        if (key == attributeName)
            return value;
    }
    return std::nullopt;
}

const DocketTemplateElement *DocketTemplateElement::firstChild(const QString &childName) const
{
    for (const auto &child : children) {
        if (child->name == childName)
            return child.get();
    }
    return nullptr;
}

namespace DocketTemplate {

namespace {

// Reads the element whose start tag the reader has just passed, up to its end tag. Text
// that the reader hands over in several runs (around CDATA sections, for instance) is one
// piece until an element or a comment interrupts it.
// Deeper than any real template nests; a deeper document is refused rather than read by
// ever deeper recursion.
constexpr int MAX_DEPTH = 256;

std::shared_ptr<DocketTemplateElement> readElement(QXmlStreamReader &reader, int depth)
{
    if (depth > MAX_DEPTH) {
        reader.raiseError(QStringLiteral("template nests too deeply"));
        return nullptr;
    }
    auto element = std::make_shared<DocketTemplateElement>();
    element->name = reader.name().toString();
    for (const QXmlStreamAttribute &a : reader.attributes())
        element->attributes.append({ a.qualifiedName().toString(), a.value().toString() });

    QString pending;
    const auto flushText = [&] {
        const QString piece = pending.trimmed();
        if (!piece.isEmpty())
            element->textPieces.append(piece);
        pending.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
            pending += reader.text();
            break;
        case QXmlStreamReader::StartElement:
            flushText();
            if (auto child = readElement(reader, depth + 1))
                element->children.append(std::move(child));
            else
                return element;
            break;
        case QXmlStreamReader::EndElement:
            flushText();
            return element;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            flushText();
            break;
        default:
            break;
        }
    }
    return element;
}

} // namespace

std::shared_ptr<const DocketTemplateElement> parse(const QString &xml)
{
    QXmlStreamReader reader(xml);
    std::shared_ptr<DocketTemplateElement> root;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            root = readElement(reader, 1);
            // Read on to the end: content after the root also decides well-formedness.
        }
    }
    if (reader.hasError() || !root)
        return nullptr;
    return root;
}

} // namespace DocketTemplate
