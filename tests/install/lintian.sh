#!/usr/bin/env bash
# lintian.sh BUILD_DIR
# Both packages and their debug-symbol packages, made from the build tree, as Debian's own
# checker judges them: no error and no warning.
set -euo pipefail
build="$1"
command -v lintian >/dev/null || { echo "lintian: not installed (scripts/install-deps.sh installs it)"; exit 77; }
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
# For /usr, as scripts/build-deb.sh makes them, whatever prefix the build tree has.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dest" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr >"$dest/cpack.log" 2>&1 \
  || { cat "$dest/cpack.log" >&2; echo "lintian: cpack could not build the packages" >&2; exit 1; }
packages=("$dest"/*.deb "$dest"/*.ddeb)
[ "${#packages[@]}" -eq 4 ] || { ls "$dest" >&2; echo "lintian: not two packages and two -dbgsym packages" >&2; exit 1; }
lintian --fail-on error,warning --info "${packages[@]}"
echo "lintian: $(basename -a "${packages[@]}" | tr '\n' ' ')- no error, no warning"
