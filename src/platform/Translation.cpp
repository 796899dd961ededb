/*
 * Finds the built-in translation files, picks a locale and swaps the application's translator.
 * install keeps one translator at a time: it removes and deletes the earlier one before it loads
 * the next. The list of languages comes from the file names alone, so a new file needs no change
 * here.
 */
#include "Translation.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTranslator>

namespace {

const QString FOLDER = QStringLiteral(":/i18n");
const QString PREFIX = QStringLiteral("corvella_");

// Turns null by itself when the application object deletes its translator, so install cannot
// delete it twice.
QPointer<QTranslator> installed;

} // namespace

QStringList Translation::languages()
{
    QStringList codes;
    const QStringList files
        = QDir(FOLDER).entryList({ PREFIX + QStringLiteral("*.qm") }, QDir::Files, QDir::Name);
    // "corvella_de.qm" has 14 characters; without the 9 of the prefix and the 3 of ".qm", "de" is
    // left.
    for (const QString &file : files)
        codes << file.mid(PREFIX.size(), file.size() - PREFIX.size() - 3);
    return codes;
}

bool Translation::isAvailable(const QString &code)
{
    return languages().contains(code);
}

QLocale Translation::localeFor(const QString &code)
{
    return code.isEmpty() ? QLocale::system() : QLocale(code);
}

QTranslator *Translation::install(const QLocale &locale)
{
    QLocale::setDefault(locale);
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Looks for corvella_de_DE, then corvella_de; a language without a file of its own gets
    // the English plural forms rather than the raw "(s)" texts.
    if (!translator->load(locale, QStringLiteral("corvella"), QStringLiteral("_"), FOLDER)
        && !translator->load(PREFIX + QStringLiteral("en"), FOLDER))
        qCWarning(lcPlatform) << "No translation found for" << locale.name();
    else
        qCInfo(lcPlatform).noquote() << "Screens in" << locale.name() << "from" << translator->filePath();
    // Reached even when both loads failed, so the caller gets a translator object in that case
    // too.
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return translator;
}
