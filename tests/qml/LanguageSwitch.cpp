/*
 * Installs the translation before retranslating, so that bindings pick up the new texts.
 */
#include "LanguageSwitch.h"

#include "Translation.h"

void LanguageSwitch::use(const QString &code)
{
    Translation::install(Translation::localeFor(code));
    if (_engine)
        _engine->retranslate();
}
