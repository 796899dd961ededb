#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QTranslator;

// The language of the screens. The translations are built into the program as
// ":/i18n/corvella_<code>.qm"; English is the language of the sources, whose file adds only
// the plural forms. A language without a translation of its own shows English.
class Translation
{
public:
    // The language codes that have a translation ("de", "en").
    static QStringList languages();
    // True when `code` names a language that has a translation.
    static bool isAvailable(const QString &code);

    // Installs the translation for `locale` into the application and makes `locale` the
    // default one, so dates, times and amounts follow it too. Returns the translator, owned by
    // the application object; later calls replace the earlier translation.
    static QTranslator *install(const QLocale &locale);
    // The locale to use: `code` when one is given (--lang), else the system's.
    static QLocale localeFor(const QString &code);
};
