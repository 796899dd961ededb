#!/usr/bin/env bash
# Runs every benchmark of the poll, the tick, the heap and the start-up (the client and its
# floor side by side in one run) and prints the table of ratios.
# BENCH_FILTER narrows the run (a Google Benchmark regex); BENCH_REPETITIONS repeats each,
# and the table then shows the median of the repetitions.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "${BUILD_JOBS:-$(nproc)}" --target bench_orders bench_startup >/dev/null

# Qt WebEngine refuses to run as root with its sandbox on; only then is it turned off.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software

OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
for b in bench_orders bench_startup; do
  "$BUILD/bench/$b" --benchmark_filter="${BENCH_FILTER:-.}" \
    --benchmark_repetitions="${BENCH_REPETITIONS:-1}" \
    --benchmark_out="$OUT/$b.json" --benchmark_out_format=json >&2
done

echo
echo "$(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
echo "| Work | N | client | floor | ratio | client / simdjson parse | goal |"
echo "|---|---|---|---|---|---|---|"
jq -rs '
  def goal: {"BM_Poll": "≤ 1.0x", "BM_ParseMerge": "≤ 0.7x", "BM_Tick": "≤ 1.5x",
             "BM_HeapPerOrder": "≤ 1.5 KB per order", "BM_StartUp": "≤ 1.2x"}[.];
  def work: {"BM_Poll": "one poll, whole path", "BM_ParseMerge": "parse + merge, steady",
             "BM_Tick": "one display tick", "BM_HeapPerOrder": "heap per queued order",
             "BM_StartUp": "start to first frame"}[.];
  def f: (. * 100 | round / 100 | tostring);
  # A tick over ten orders takes about a microsecond: times under a millisecond in µs.
  def t: if . < 1 then (. * 10000 | round / 10 | tostring) + " µs" else (f + " ms") end;
  # With repetitions, the median of each benchmark; with one run, the run itself.
  [.[].benchmarks[]] as $all
  | ($all | any(.run_type == "aggregate")) as $repeated
  | $all[] | select(if $repeated then .aggregate_name == "median" else .run_type == "iteration" end)
  | (.run_name | split("/")) as $n
  | if $n[0] == "BM_HeapPerOrder" then
      "| \($n[0] | work) | \($n[1]) | \(.heap_per_order_B | round) B | \(.answer_per_order_B | round) B of answer | \(.ratio | f)x | | \($n[0] | goal) |"
    elif $n[0] == "BM_StartUp" then
      "| \($n[0] | work) | \($n[1]) | \(.client_ms | t) | \(.floor_ms | t) | \(.ratio | f)x | | \($n[0] | goal) |"
    else
      "| \($n[0] | work) | \($n[1]) | \(.client_ms | t) | \(.floor_ms | t) | \(.ratio | f)x | \(if .ratio_bare then (.ratio_bare | f) + "x of " + (.bare_ms | t) else "" end) | \($n[0] | goal) |",
      # The steady poll against its own floor: the simdjson DOM parse of the same bytes.
      if $n[0] == "BM_ParseMerge" then
        "| parse + merge, steady, against simdjson | \($n[1]) | \(.client_ms | t) | \(.bare_ms | t) | \(.ratio_bare | f)x | | ≤ 3x |"
      else empty end
    end
' "$OUT"/bench_orders.json "$OUT"/bench_startup.json
