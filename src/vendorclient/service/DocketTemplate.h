#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

// One element of a parsed docket template: its name, attributes and children, with the
// element's own text kept as trimmed pieces. Comments and processing instructions are
// dropped while parsing; nothing else of the XML matters to the template language.
class DocketTemplateElement
{
public:
    QString name;
    QList<std::pair<QString, QString>> attributes;
    QList<std::shared_ptr<const DocketTemplateElement>> children;
    // The element's own text pieces, trimmed; pieces of only whitespace are left out.
    QStringList textPieces;

    // The attribute's value, or nothing when the element has no such attribute.
    std::optional<QString> attribute(const QString &attributeName) const;
    // The first child element of that name, or nullptr.
    const DocketTemplateElement *firstChild(const QString &childName) const;
};

// A parsed template document: its root element, or none when the text was not well-formed.
namespace DocketTemplate {
std::shared_ptr<const DocketTemplateElement> parse(const QString &xml);
}
