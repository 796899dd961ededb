/*
 * Converts a docket from XML to plain receipt text in two passes. The first streams through the
 * XML, checks its structure and gathers the lines in order; the second works out the rule width,
 * draws the rules and adds the cut mark. No text is returned until the whole input has been
 * accepted, so a docket broken near its end yields only a reason.
 */
#include "DocketRenderer.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace DocketRenderer {

QString cutMark(const QString &cutMode)
{
    return QStringLiteral("----- cut (%1) -----").arg(cutMode);
}

std::optional<QString> render(const QByteArray &xml, int width, QString *error)
{
    QXmlStreamReader r(xml);
    QString cut;
    // nullopt in the list stands for a rule; its width is only known at the end.
    QList<std::optional<QString>> items;
    bool seenRoot = false;

    // atEnd() also turns true after a parse error, so the loop ends on one and the check below it
    // reports the reason.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (!seenRoot) {
                if (r.name() != QLatin1String("docket")) {
                    *error = "root element is <" + r.name().toString() + ">, not <docket>";
                    return std::nullopt;
                }
                seenRoot = true;
                cut = r.attributes().hasAttribute("cut") ? r.attributes().value("cut").toString()
                                                         : QStringLiteral("full");
                continue;
            }
            const QString name = r.name().toString();
            if (name == "hr") {
                r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                items.append(std::nullopt);
            } else if (name == "line") {
                // A line holds text only; a nested element is a broken docket.
                const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                items.append(text.trimmed());
            } else {
                *error = QStringLiteral("unexpected element <%1> at line %2").arg(name).arg(r.lineNumber());
                return std::nullopt;
            }
            if (r.hasError())
                break;
        } else if (r.isCharacters() && !r.isWhitespace() && seenRoot) {
            *error = QStringLiteral("loose text \"%1\" at line %2")
                         .arg(r.text().toString().trimmed())
                         .arg(r.lineNumber());
            return std::nullopt;
        }
    }
    // Malformed XML and an element nested inside a line or hr both arrive here, since
    // readElementText() raises the latter as a reader error.
    if (r.hasError()) {
        *error
            = QStringLiteral("not well-formed XML at line %1: %2").arg(r.lineNumber()).arg(r.errorString());
        return std::nullopt;
    }
    if (!seenRoot) {
        *error = "no <docket> element";
        return std::nullopt;
    }

    // With width 32 and a longest line of 40 characters, every rule gets 40 dashes; if no line is
    // longer than 32, they get 32.
    int ruleWidth = width;
    for (const auto &item : items)
        if (item)
            ruleWidth = qMax(ruleWidth, int(item->size()));
    QStringList out;
    for (const auto &item : items)
        out.append(item ? *item : QString(ruleWidth, '-'));
    out.append(cutMark(cut));
    return out.join('\n') + '\n';
}

} // namespace DocketRenderer
