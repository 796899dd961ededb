#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen inside a private D-Bus
# session with an unlocked throwaway keyring, so the real secure store is exercised.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "${BUILD_JOBS:-$(nproc)}"

TEST_HOME="$(mktemp -d)"
trap 'rm -rf "$TEST_HOME"' EXIT
export HOME="$TEST_HOME" XDG_RUNTIME_DIR="$TEST_HOME/run" XDG_CONFIG_HOME="$TEST_HOME/config"
export XDG_DATA_HOME="$TEST_HOME/data"
mkdir -m700 -p "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
# Qt WebEngine refuses to run as root with its sandbox on; only then is it turned off.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export CORVELLA_SCREENSHOTS="${CORVELLA_SCREENSHOTS:-$BUILD/screenshots}"
mkdir -p "$CORVELLA_SCREENSHOTS"

dbus-run-session -- bash -c '
  eval "$(printf %s test-pass | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  cd "'"$BUILD"'" && ctest --output-on-failure -j "$(nproc)" "$@"
' bash "$@"
echo "Screenshots written to $CORVELLA_SCREENSHOTS"
