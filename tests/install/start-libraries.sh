#!/usr/bin/env bash
# start-libraries.sh CLIENT
# The libraries the client loads before main: Qt WebEngine comes only with the dashboard's
# module and Qt Multimedia only with the sound plugin, both loaded later, so neither may be
# among them.
set -euo pipefail
libraries="$(ldd "$1")"
if grep -Ei 'libQt6(WebEngine|Multimedia)' <<<"$libraries"; then
  echo "start-libraries: $1 loads the libraries above at start" >&2
  exit 1
fi
echo "start-libraries: neither Qt WebEngine nor Qt Multimedia among $(wc -l <<<"$libraries") libraries"
