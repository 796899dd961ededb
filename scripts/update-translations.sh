#!/usr/bin/env bash
# Brings the translation files up to date with the texts in the sources of the client (every
# C++, QML and JavaScript file under src/): new texts come in as unfinished entries, texts no
# longer in the code are dropped. Run it after merging code that adds or
# changes texts, then translate the unfinished German entries (linguist i18n/corvella_de.ts):
# the build refuses a German file with an unfinished entry.
#   i18n/corvella_de.ts  German, every text
#   i18n/corvella_en.ts  English, only the plural forms (texts with %n)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
LUPDATE="${LUPDATE:-/usr/lib/qt6/bin/lupdate}"
cd "$ROOT"
common=(src -extensions cpp,h,qml,js -locations relative -no-obsolete)
"$LUPDATE" "${common[@]}" -source-language en -target-language de -ts i18n/corvella_de.ts
"$LUPDATE" "${common[@]}" -pluralonly -source-language en -target-language en -ts i18n/corvella_en.ts
