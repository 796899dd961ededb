#!/usr/bin/env bash
# package.sh BUILD_DIR PREFIX PLUGIN_DIR
# Builds the client's .deb from the build tree and checks what apt would install with it:
# the client's own plugins in their folder, and for every program and plugin in the package
# each library it links coming from a package the client depends on. The plugins are loaded
# after start, so nothing else would notice a Qt WebEngine or Qt Multimedia missing on a
# tablet until the dashboard opens or the first alert stays silent.
set -euo pipefail
build="$1" prefix="$2" plugin_dir="$3"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dest" -D CPACK_COMPONENTS_ALL=client >"$dest/cpack.log" 2>&1 \
  || { cat "$dest/cpack.log" >&2; fail "cpack could not build the client package"; }
deb="$(ls "$dest"/corvella-vendor_*.deb)"
dpkg-deb -x "$deb" "$dest/root"
depends="$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g')"
depends_on() { grep -qx "$1" <<<"$depends"; }

plugins="$dest/root$prefix/$plugin_dir"
[ -f "$plugins/corvella-sound.so" ] || fail "the package has no sound plugin in $prefix/$plugin_dir"
for f in qmldir vendorclientdashboard.qmltypes libvendorclientdashboard.so; do
  [ -f "$plugins/vendorclientdashboard/$f" ] || fail "the package has no dashboard module $f"
done

# The dashboard's screen is QML over Qt WebEngine: its QML module is no linked library.
depends_on qml6-module-qtwebengine || fail "the package does not depend on qml6-module-qtwebengine"
# libarchive is loaded by name when the first diagnostics archive is made.
depends_on libarchive13 || fail "the package does not depend on libarchive13"

checked=0
while IFS= read -r -d '' file; do
  readelf -h "$file" >/dev/null 2>&1 || continue
  checked=$((checked + 1))
  # Each library the file names, where this machine's loader finds it.
  paths="$(ldd "$file" | awk -v needed="$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')" '
    BEGIN { n = split(needed, list, " "); for (i = 1; i <= n; i++) want[list[i]] = 1 }
    $2 == "=>" && ($1 in want) { print $3 }')"
  for path in $paths; do
    # dpkg knows a library by the folder its package put it in, /usr/lib or /lib.
    owner="$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr${path#/usr}" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null)" \
      || fail "${file#"$dest/root"} links $path, which no Debian package holds"
    package="$(sed -e 's/:.*//' <<<"$owner" | head -n1)"
    depends_on "$package" || fail "${file#"$dest/root"} links $path from $package, which the package does not depend on"
  done
done < <(find "$dest/root" -type f -print0)
[ "$checked" -ge 3 ] || fail "only $checked programs and plugins in the package"
echo "client package: $checked programs and plugins, each library from a package it depends on"
