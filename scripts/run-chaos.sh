#!/usr/bin/env bash
# The long chaos run: the client core against the stand-in service through minutes of
# random faults, an outage and a restart, printing actions, faults by kind, lost actions,
# duplicates, the drain time and the tap-to-service time (p50, p95).
#
#   CORVELLA_CHAOS_ORDERS   orders staff answer (default 240)
#   CORVELLA_CHAOS_SECONDS  seconds of faults (default 240)
#   CORVELLA_CHAOS_SEED     replays the faults of an earlier run (default: a fresh seed)
#   BUILD_DIR, BUILD_JOBS   as for run-tests.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "${BUILD_JOBS:-$(nproc)}" --target e2e_tst_chaos
export CORVELLA_CHAOS_ORDERS="${CORVELLA_CHAOS_ORDERS:-240}"
export CORVELLA_CHAOS_SECONDS="${CORVELLA_CHAOS_SECONDS:-240}"
export QT_QPA_PLATFORM=offscreen
# QtTest stops a test function after 5 minutes unless told otherwise.
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-3600000}"
# The client's own log lines stay in the test; only the run's lines and a failure show.
# QtTest stops printing after 2,000 messages of a test function, and the faults make more
# than that before the figures come: -maxwarnings 0 keeps the figures.
"$BUILD/tests/e2e/e2e_tst_chaos" -maxwarnings 0 | grep -vE ' (log|corvella\.[a-z.]+): '
