#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen inside a private D-Bus
# session with an unlocked throwaway keyring, so the real secure store is exercised.
#
# Two passes, each with a build folder of its own:
#   plain     the normal build (BUILD_DIR, default build/)
#   sanitize  the same suite built with AddressSanitizer (leak checks on) and
#             UndefinedBehaviorSanitizer (SANITIZE_BUILD_DIR, default build-sanitize/)
# TEST_PASSES chooses them ("plain", "sanitize"; default both, plain first). BUILD_JOBS sets
# the compile jobs, TEST_JOBS the ctest jobs (default: the number of cores). Arguments go to
# ctest in both passes.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PASSES="${TEST_PASSES:-plain sanitize}"

"$ROOT/scripts/install-deps.sh"

# Several passes: each runs as a run of its own, and a failing one does not keep the next
# from running; the command fails when any did.
if [ "$(wc -w <<<"$PASSES")" -gt 1 ]; then
  status=0
  for pass in $PASSES; do
    TEST_PASSES="$pass" "$0" "$@" || status=1
  done
  exit $status
fi

TEST_HOME="$(mktemp -d)"
trap 'rm -rf "$TEST_HOME"' EXIT
export HOME="$TEST_HOME" XDG_RUNTIME_DIR="$TEST_HOME/run" XDG_CONFIG_HOME="$TEST_HOME/config"
export XDG_DATA_HOME="$TEST_HOME/data"
mkdir -m700 -p "$XDG_RUNTIME_DIR"
# No test may take the machine's own idle lock: the system bus is one that is not there,
# and the tests that want logind start a bus of their own for it.
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$TEST_HOME/no-system-bus"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
# Qt WebEngine refuses to run as root with its sandbox on; only then is it turned off.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

# run_pass NAME BUILD_FOLDER [cmake options...] -- [ctest arguments...]
run_pass() {
  local name="$1" build="$2"
  shift 2
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  echo "=== $name pass: building into $build"
  cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}"
  export CORVELLA_SCREENSHOTS="${CORVELLA_SCREENSHOTS:-$build/screenshots}"
  mkdir -p "$CORVELLA_SCREENSHOTS"
  echo "=== $name pass: running the tests"
  dbus-run-session -- bash -c '
    eval "$(printf %s test-pass | gnome-keyring-daemon --unlock --components=secrets)"
    export GNOME_KEYRING_CONTROL
    cd "$1" && shift && ctest --output-on-failure -j "${TEST_JOBS:-$(nproc)}" "$@"
  ' bash "$build" "$@"
  echo "Screenshots written to $CORVELLA_SCREENSHOTS"
}

case "$PASSES" in
  plain)
    run_pass plain "${BUILD_DIR:-$ROOT/build}" -- "$@"
    ;;
  sanitize)
    # Leaks are reported at each test program's exit; the suppressions name only
    # libraries that are not ours. Every UBSan finding ends its program with a stack.
    export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
    export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    # Warnings never fail this pass: a sanitizer build may warn where the plain one does
    # not, and the plain pass is where warnings are judged.
    run_pass sanitize "${SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}" \
      -DCORVELLA_SANITIZE=address,undefined -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF -- "$@"
    ;;
  *)
    echo "run-tests.sh: unknown pass \"$PASSES\" in TEST_PASSES (plain, sanitize)" >&2
    exit 2
    ;;
esac
