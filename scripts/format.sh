#!/usr/bin/env bash
# Lays out the C++ sources with the project's .clang-format and the QML files of src/ with
# qmlformat. `--check` changes nothing and names every file and line that differs
# (scripts/check.sh clang-format qmlformat; exit 1 when any does).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QT_BIN="${QT_BIN:-/usr/lib/qt6/bin}"
cd "$ROOT"
if [ "${1:-}" = "--check" ]; then
  exec "$ROOT/scripts/check.sh" clang-format qmlformat
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format -i
# As scripts/check.sh lays them out (it keeps the pragmas' values that Qt 6.4's qmlformat drops).
source <(sed -n '/^qml_formatted() {/,/^}/p' "$ROOT/scripts/check.sh")
git ls-files -z 'src/*.qml' | while IFS= read -r -d '' f; do
  formatted="$(qml_formatted "$f")" && printf '%s\n' "$formatted" >"$f"
done
