/*
 * Marks every known source text with brackets and then looks for texts on screen that lack them.
 * load() fills the set of keys, use() installs the translator and refreshes the engine's texts,
 * and unmarked() scans the items. The scan is meaningful only after load() and use(true), since
 * without them no text carries markers.
 */
#include "PseudoTranslation.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// The expression for marked texts in collect() spells out the same two characters; change them
// together.
const QString OPEN = QStringLiteral("\u27E6");
const QString CLOSE = QStringLiteral("\u27E7");

// The separator keeps pairs apart that would otherwise join alike, such as "ab" with "c" and "a"
// with "bc".
QString key(const QString &context, const QString &source)
{
    return context + QChar(0x1f) + source;
}

void collect(QQuickItem *item, const QStringList &allowed, const QStringList &exempt, QStringList &out)
{
    // A child does not report its parent's opacity, so a transparent branch has to be left here,
    // at its top.
    if (!item->isVisible() || item->opacity() <= 0 || exempt.contains(item->objectName()))
        return;
    QStringList texts;
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        texts << item->property("text").toString();
    // A field's placeholder shows while the field is empty.
    if (item->inherits("QQuickTextField") || item->inherits("QQuickTextArea"))
        if (item->property("text").toString().isEmpty())
            texts << item->property("placeholderText").toString();
    // Matches only a pair with no marker inside it, which is the innermost one.
    static const QRegularExpression marked(QStringLiteral("\u27E6[^\u27E6\u27E7]*\u27E7"));
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (const QString &text : std::as_const(texts)) {
        QString rest = text;
        // Rich text: its markup is no text.
        rest.remove(tag);
        // Inner markers first: a marked text can hold another as its argument.
        for (qsizetype before = -1; before != rest.size();) {
            // Repeats until a pass removes nothing. "⟦Order ⟦new⟧⟧" becomes "⟦Order ⟧", then
            // empty, and the third pass ends the loop.
            before = rest.size();
            rest.remove(marked);
        }
        for (const QString &data : allowed)
            if (!data.isEmpty())
                rest.remove(data);
        // Only letters count, so a bare "12:30" or "+" needs no translation. The line reports the
        // full text, not what is left of it.
        if (rest.contains(letter)) {
            QString where = QString::fromLatin1(item->metaObject()->className());
            for (QQuickItem *it = item; it; it = it->parentItem())
                if (!it->objectName().isEmpty()) {
                    where += QStringLiteral(" in ") + it->objectName();
                    break;
                }
            out << where + QStringLiteral(": ") + text;
        }
    }
    for (QQuickItem *child : item->childItems())
        collect(child, allowed, exempt, out);
}

} // namespace

PseudoTranslation::PseudoTranslation(QObject *parent)
    : QObject(parent)
{
}

PseudoTranslation::~PseudoTranslation()
{
    if (_installed)
        QCoreApplication::removeTranslator(&_translator);
}

int PseudoTranslation::load(const QString &tsFile)
{
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        // False also comes at each closing tag, so the loop goes on until the end of the file. A
        // syntax error ends it too, keeping the entries read so far.
        if (!xml.readNextStartElement())
            continue;
        // Relies on the name standing before the sources of its context; clearing it keeps a
        // source from being filed under the previous context.
        if (xml.name() == u"context")
            context.clear();
        else if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            _translator.keys.insert(key(context, xml.readElementText()));
    }
    // Counts distinct keys: a repeated entry counts once, and a second file adds to the first.
    return int(_translator.keys.size());
}

void PseudoTranslation::use(bool on)
{
    // Qt asks the translator installed last first. The flag keeps this one from being installed
    // twice.
    if (on && !_installed)
        QCoreApplication::installTranslator(&_translator);
    else if (!on && _installed)
        QCoreApplication::removeTranslator(&_translator);
    _installed = on;
    if (_engine)
        _engine->retranslate();
}

QStringList PseudoTranslation::unmarked(
    QQuickItem *root, const QStringList &allowed, const QStringList &exempt) const
{
    // Longest first, so that a name is taken out whole before a shorter one inside it.
    QStringList byLength = allowed;
    // With "Tea" and "Iced Tea" allowed, removing "Tea" first would leave "Iced " behind and
    // report it.
    std::sort(byLength.begin(), byLength.end(),
        [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QStringList out;
    if (root)
        collect(root, byLength, exempt, out);
    return out;
}

QString PseudoTranslation::Translator::translate(
    const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    Q_UNUSED(disambiguation)
    Q_UNUSED(n)
    const QString source = QString::fromUtf8(sourceText);
    // A null string sends Qt on to the next translator and finally to the plain source, which then
    // shows up without markers. Placeholders such as %1 stay in the marked text for the caller to
    // fill.
    if (!keys.contains(key(QString::fromUtf8(context), source)))
        return QString();
    return OPEN + source + CLOSE;
}
