#!/usr/bin/env bash
# The source checks that every commit must pass, each naming the file and line it objects
# to:
#   qmllint       the QML modules, against the types the build registered (zero warnings)
#   qmlformat     the QML files of src/ as qmlformat lays them out (Qt 6.4's reads no .js)
#   clang-format  the C++ files as the project's .clang-format lays them out
#   clang-tidy    the application logic (src/vendorclient) with the checked-in .clang-tidy
#   includes      no quoted include in src/ that climbs out of its folder ("../"): the
#                 compiler finds such a header beside the including file whatever the
#                 target may see, so a layer could reach the one above it unseen
#   docs          every `path:line` `symbol` reference of HACKING.md names a file, a line
#                 within it and the symbol on that line (code moves; the map must follow);
#                 LICENSE, the AppStream file and the package's copyright file declare one
#                 licence
#
#   scripts/check.sh [--build-dir DIR] [CHECK...]     (default: every check)
#
# The build folder (default build/) must be configured and built: qmllint reads the
# modules' generated type information and clang-tidy its compile_commands.json. The test
# command runs each check as a ctest test of the plain pass (check_<name>).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
if [ "${1:-}" = "--build-dir" ]; then
  BUILD="$(cd "$2" && pwd)"
  shift 2
fi
CHECKS=("$@")
[ ${#CHECKS[@]} -gt 0 ] || CHECKS=(qmllint qmlformat clang-format clang-tidy includes docs)
QT_BIN="${QT_BIN:-/usr/lib/qt6/bin}"
JOBS="${CHECK_JOBS:-$(nproc)}"
cd "$ROOT"

tracked() { git ls-files -- "$@"; }

# A QML file as qmlformat lays it out. Qt 6.4's qmlformat drops the value of a pragma
# ("pragma ComponentBehavior: Bound" comes out as "pragma ComponentBehavior", which the
# QML compiler refuses): the file's own pragma lines are kept.
qml_formatted() {
  "$QT_BIN/qmlformat" "$1" | awk -v file="$1" '
    BEGIN { while ((getline line < file) > 0) if (line ~ /^pragma [A-Za-z]+:/) { split(line, p, /[ :]/); kept[p[2]] = line } }
    /^pragma [A-Za-z]+$/ && ($2 in kept) { print kept[$2]; next }
    { print }'
}

check_qmllint() {
  # qmllint's own target knows each module's import paths and resources. It exits
  # non-zero on any warning; its info lines (unused imports and the like) pass.
  local out
  if out="$(cmake --build "$BUILD" --target all_qmllint 2>&1)"; then
    report_qml_counts
    return 0
  fi
  grep -E '^(Warning|Error|Critical): ' <<<"$out" || printf '%s\n' "$out"
  return 1
}

# Shown after the lint, not a gate: how many suppressions remain (each should name a Qt 6.4
# limit) and how many `property var` hold one of our C++ objects, which the lint cannot
# check: those set from AppModel or the settings record, or named for a presenter, the
# controller or the settings record.
report_qml_counts() {
  local files kinds vars
  files="$(tracked 'src/*.qml')"
  kinds="$(xargs -r grep -ohE 'qmllint disable [a-z-]+' <<<"$files" | awk '{print $3}' | sort | uniq -c \
    | awk '{printf "%s%s %s", sep, $2, $1; sep=", "}')"
  vars="$(xargs -r grep -nE 'property var [A-Za-z]+: *(AppModel\.[A-Za-z]+ *$|StoredSettings\.fetch\(\))|property var ([A-Za-z]*[pP]resenter|controller|vendorSettings|settings|parentView)\b' <<<"$files" || true)"
  echo "qmllint suppressions: $(xargs -r grep -ohE 'qmllint disable' <<<"$files" | wc -l)${kinds:+ ($kinds)}"
  echo "property var holding our C++ objects: $(grep -c . <<<"$vars" || true)"
  [ -z "$vars" ] || sed 's/^/  /' <<<"$vars"
}

check_qmlformat() {
  local status=0 f
  while IFS= read -r f; do
    # qmlformat writes the file as it would lay it out; every line that differs is named.
    if ! diff --unchanged-line-format= --new-line-format= \
        --old-line-format="$f:%dn: not as qmlformat lays it out: %L" \
        "$f" <(qml_formatted "$f"); then
      status=1
    fi
  done < <(tracked 'src/*.qml')
  [ $status -eq 0 ] || echo "(scripts/format.sh lays them out)"
  return $status
}

check_clang_format() {
  # clang-format names file, line and column of each difference.
  tracked '*.cpp' '*.h' | xargs -r -P "$JOBS" -n 20 clang-format --dry-run -Werror 2>&1
}

check_clang_tidy() {
  [ -f "$BUILD/compile_commands.json" ] || { echo "no $BUILD/compile_commands.json"; return 1; }
  local out status=0
  # Quiet on success; on a finding, its file:line:col lines and the code under them.
  if ! out="$(tracked 'src/vendorclient/*.cpp' \
      | xargs -r -P "$JOBS" -n 4 clang-tidy -p "$BUILD" --quiet 2>/dev/null)"; then
    status=1
  fi
  if [ -n "$out" ]; then
    printf '%s\n' "$out"
    status=1
  fi
  return $status
}

check_includes() {
  local found
  if found="$(tracked 'src/*.cpp' 'src/*.h' | xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./')"; then
    printf '%s: a relative include past its own folder\n' "$found"
    return 1
  fi
  return 0
}

check_docs() {
  local status=0 at ref path line n symbol text
  [ -f HACKING.md ] || { echo "HACKING.md: missing"; status=1; }
  # Each reference is written `path:line` `symbol`, on one line of the file.
  while IFS= read -r at; do
    line="${at%%:*}"
    ref="${at#*:}"
    if [[ ! "$ref" =~ ^\`([^\`:]+):([0-9]+)\`([[:space:]]+\`([^\`]+)\`)?$ ]]; then
      continue
    fi
    path="${BASH_REMATCH[1]}" n="${BASH_REMATCH[2]}" symbol="${BASH_REMATCH[4]}"
    if [ -z "$symbol" ]; then
      echo "HACKING.md:$line: $path:$n has no \`symbol\` after it"
      status=1
    elif [ ! -f "$path" ]; then
      echo "HACKING.md:$line: $path: no such file"
      status=1
    elif [ "$n" -lt 1 ] || [ "$n" -gt "$(wc -l <"$path")" ]; then
      echo "HACKING.md:$line: $path:$n: past the end of the file"
      status=1
    else
      text="$(sed -n "${n}p" "$path")"
      if [[ "$text" != *"$symbol"* ]]; then
        echo "HACKING.md:$line: $path:$n: \`$symbol\` is no longer on that line: $text"
        status=1
      fi
    fi
  done < <(grep -noE '`[^` :]*\.[^` :]+:[0-9]+`([[:space:]]+`[^`]+`)?' HACKING.md 2>/dev/null)

  # One licence, as LICENSE, the AppStream file and the package's copyright file name it.
  local tree appstream package
  tree="$(sed -n 's/^SPDX-License-Identifier: *//p' LICENSE)"
  appstream="$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' packaging/com.corvella.vendor.metainfo.xml.in)"
  package="$(sed -n 's/^License: *//p' packaging/copyright | sort -u)"
  if [ -z "$tree" ] || [ "$tree" != "$appstream" ] || [ "$tree" != "$package" ]; then
    echo "LICENSE:1: the licence is \"$tree\", the AppStream file says \"$appstream\", packaging/copyright \"$package\""
    status=1
  fi
  return $status
}

status=0
for check in "${CHECKS[@]}"; do
  case "$check" in
    qmllint) check_qmllint || { echo "check qmllint: failed"; status=1; } ;;
    qmlformat) check_qmlformat || { echo "check qmlformat: failed"; status=1; } ;;
    clang-format) check_clang_format || { echo "check clang-format: failed"; status=1; } ;;
    clang-tidy) check_clang_tidy || { echo "check clang-tidy: failed"; status=1; } ;;
    includes) check_includes || { echo "check includes: failed"; status=1; } ;;
    docs) check_docs || { echo "check docs: failed"; status=1; } ;;
    *) echo "check.sh: unknown check \"$check\" (qmllint, qmlformat, clang-format, clang-tidy, includes, docs)" >&2; exit 2 ;;
  esac
done
exit $status
