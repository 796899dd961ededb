#!/usr/bin/env bash
# Builds the two .deb packages (corvella-vendor, corvella-service-sim), with their debug
# symbols beside them in corvella-vendor-dbgsym and corvella-service-sim-dbgsym (.ddeb),
# for /usr into build-deb/ (BUILD_DIR changes that), and checks them with lintian.
# Install the client with:
#   apt install ./build-deb/corvella-vendor_<version>_<arch>.deb
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build-deb}"

"$ROOT/scripts/install-deps.sh"
# Only what the packages hold is built: their install step does not build the tests.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$BUILD" -j "${BUILD_JOBS:-$(nproc)}" --target corvella-vendor corvella-vendor-config \
  corvella-docket-preview corvella-service-sim corvella-docket-print corvella-receipt-printer corvella-package-docs
(cd "$BUILD" && cpack -G DEB)
lintian --fail-on error,warning "$BUILD"/*.deb "$BUILD"/*.ddeb
ls "$BUILD"/*.deb "$BUILD"/*.ddeb
