#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen inside a private D-Bus
# session with an unlocked throwaway keyring, so the real secure store is exercised.
#
# Three passes, each with a build folder of its own:
#   plain     the normal build (BUILD_DIR, default build/)
#   sanitize  the same suite built with AddressSanitizer (leak checks on) and
#             UndefinedBehaviorSanitizer (SANITIZE_BUILD_DIR, default build-sanitize/)
#   fuzz      the fuzz targets alone, with clang, libFuzzer, ASan and UBSan as
#             fuzz/README.md says (FUZZ_BUILD_DIR, default build-fuzz/); each runs
#             FUZZ_SECONDS (default 30) on a scratch corpus, then its checked-in seeds,
#             FUZZ_JOBS of them at once (default: the number of cores)
# TEST_PASSES chooses them ("plain", "sanitize", "fuzz"; default all three in that order).
# BUILD_JOBS sets the compile jobs, TEST_JOBS the ctest jobs (default: the number of cores).
# Arguments go to ctest in the first two passes.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PASSES="${TEST_PASSES:-plain sanitize fuzz}"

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

# The seeds and dictionary of a fuzz target (fuzz/README.md's table).
fuzz_seeds() {
  case "$1" in
    fuzz_ordersreader) echo "$ROOT/fuzz/corpus/ordermodel" ;;
    *) echo "$ROOT/fuzz/corpus/${1#fuzz_}" ;;
  esac
}
fuzz_dict() {
  case "$1" in
    fuzz_docket) echo "-dict=$ROOT/fuzz/dict/docket.dict" ;;
    fuzz_httpparser) echo "-dict=$ROOT/fuzz/dict/http.dict" ;;
  esac
}

# run_fuzz BUILD_FOLDER: builds every target of fuzz/CMakeLists.txt and what it links,
# nothing else, and runs each. A target that does not build, or any finding, fails the pass.
run_fuzz() {
  local build="$1" seconds="${FUZZ_SECONDS:-30}" jobs="${FUZZ_JOBS:-$(nproc)}"
  local san="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined"
  san+=" -fno-omit-frame-pointer -g -O1"
  local targets
  targets="$(sed -n 's/^ *corvella_add_fuzzer(\(fuzz_[a-z_]*\).*/\1/p' "$ROOT/fuzz/CMakeLists.txt")"
  echo "=== fuzz pass: building into $build:" $targets
  # Warnings are judged in the plain pass; here only what does not build counts.
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVELLA_FUZZ=ON -DCORVELLA_WARNINGS_AS_ERRORS=OFF -DCMAKE_CXX_FLAGS="$san" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  # shellcheck disable=SC2086 # one word per target
  cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}" --target $targets

  # New inputs go to a scratch corpus, never into the clone; a crashing input is kept in
  # the build folder for replay.
  local scratch="$TEST_HOME/fuzz" artifacts="$build/fuzz-artifacts"
  mkdir -p "$scratch" "$artifacts"
  export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  echo "=== fuzz pass: each target for ${seconds}s, $jobs at once"
  local target
  for target in $targets; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    (
      mkdir -p "$scratch/$target"
      # shellcheck disable=SC2046 # no dictionary is no argument
      if "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$target-" $(fuzz_dict "$target") \
        "$scratch/$target" "$(fuzz_seeds "$target")" >"$scratch/$target.log" 2>&1; then
        echo ok >"$scratch/$target.status"
      else
        echo failed >"$scratch/$target.status"
      fi
    ) &
  done
  wait
  local status=0 runs
  for target in $targets; do
    runs="$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 executions in \2 s/p' "$scratch/$target.log")"
    if [ "$(cat "$scratch/$target.status" 2>/dev/null)" = ok ]; then
      echo "$target: ${runs:-no summary}"
    else
      echo "$target: FAILED (inputs kept in $artifacts)"
      tail -n 60 "$scratch/$target.log"
      status=1
    fi
  done
  return $status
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
  fuzz)
    run_fuzz "${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
    ;;
  *)
    echo "run-tests.sh: unknown pass \"$PASSES\" in TEST_PASSES (plain, sanitize, fuzz)" >&2
    exit 2
    ;;
esac
