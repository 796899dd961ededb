#!/usr/bin/env bash
# The demo: installs what is missing, builds, starts the stand-in ordering service with a
# demo account and a steady trickle of orders, starts the stand-in docket printer on a
# docket folder (its receipts appear in this terminal), and opens the client pointed at
# both. Closing the client stops the rest.
#
#   BUILD_DIR         build folder (default: build/ in the repository)
#   CORVELLA_DEMO_DIR the demo's folder (default: ~/.cache/corvella-demo); kept between runs,
#                     so the service's CA, its orders and the client's settings stay the same
#   DEMO_PORT         the service's port (default: a free one)
#   ORDER_INTERVAL    seconds between new orders (default 20)
#   CONTROL_PORT      also serve the simulator's control endpoint on this loopback port (add
#                     orders, take the service down and up: see simulator/README.md)
#   PRINTER_PORT      also start the stand-in receipt printer on this loopback port (0: a
#                     free one); its jobs are printed here beside the dockets, and kept as
#                     text and pictures in the demo folder's receipts/
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
DEMO="${CORVELLA_DEMO_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/corvella-demo}"
PORT="${DEMO_PORT:-0}"
ORDER_INTERVAL="${ORDER_INTERVAL:-20}"
control=()
if [ -n "${CONTROL_PORT:-}" ]; then control=(--control-port "$CONTROL_PORT"); fi

say() { printf '\n\033[1m%s\033[0m\n' "$*"; }

say "Checking the packages the demo needs..."
"$ROOT/scripts/install-deps.sh"

say "Building into $BUILD..."
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELLA_BUILD_SIMULATOR=ON >/dev/null
# Only the programs the demo runs; the tests are left to scripts/run-tests.sh.
cmake --build "$BUILD" -j "$(nproc)" --target corvella-vendor corvella-service-sim corvella-docket-print \
  corvella-receipt-printer

CLIENT="$BUILD/src/corvella-vendor"
SIM="$BUILD/simulator/corvella-service-sim"
PRINTER="$BUILD/simulator/docketprint/corvella-docket-print"
RECEIPT_PRINTER="$BUILD/simulator/receiptprinter/corvella-receipt-printer"
mkdir -p "$DEMO/service" "$DEMO/dockets" "$DEMO/config"
SIM_LOG="$DEMO/service.log"
CLIENT_LOG="$DEMO/client.log"

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# await_line LOG PID PATTERN TRIES: the first text of LOG matching PATTERN, waiting for it
# 0.1 s at a time while the program PID runs; empty if it never came.
await_line() {
  local found=""
  for _ in $(seq 1 "$4"); do
    found="$(grep -m1 -o "$3" "$1" || true)"
    if [ -n "$found" ] || ! kill -0 "$2" 2>/dev/null; then break; fi
    sleep 0.1
  done
  printf '%s' "$found"
}

say "Starting the ordering service simulator..."
: >"$SIM_LOG"
"$SIM" --port "$PORT" --state-dir "$DEMO/service" --order-interval "$ORDER_INTERVAL" \
  --initial-orders 2 "${control[@]}" >"$SIM_LOG" 2>&1 &
pids+=($!)
SIM_PID=$!
# Its last start-up line names the port it listens on.
listening="$(await_line "$SIM_LOG" "$SIM_PID" 'listening on https://127\.0\.0\.1:[0-9]*' 300)"
if [ -z "$listening" ]; then
  cat "$SIM_LOG" >&2
  echo "demo: the simulator did not start (see above)." >&2
  exit 1
fi
URL="${listening#listening on }"
PORT="${URL##*:}"
CA_FILE="$(sed -n 's/^ca-file: //p' "$SIM_LOG" | head -n1)"
# From here on its events (new orders, expiries) show in this terminal.
tail -n +1 -f --pid="$SIM_PID" "$SIM_LOG" > >(sed -u 's/^/[service] /') &
pids+=($!)

say "Starting the docket printer on $DEMO/dockets..."
"$PRINTER" --dir "$DEMO/dockets" > >(sed -u 's/^/[printer] /') 2>&1 &
pids+=($!)

printer_option=()
if [ -n "${PRINTER_PORT:-}" ]; then
  say "Starting the receipt printer..."
  RECEIPT_LOG="$DEMO/receipt-printer.log"
  : >"$RECEIPT_LOG"
  "$RECEIPT_PRINTER" --port "$PRINTER_PORT" --out-dir "$DEMO/receipts" --echo >"$RECEIPT_LOG" 2>&1 &
  pids+=($!)
  RECEIPT_PID=$!
  receipt_at="$(await_line "$RECEIPT_LOG" "$RECEIPT_PID" 'tcp://127\.0\.0\.1:[0-9]*' 100)"
  if [ -z "$receipt_at" ]; then
    cat "$RECEIPT_LOG" >&2
    echo "demo: the receipt printer did not start (see above)." >&2
    exit 1
  fi
  tail -n +1 -f --pid="$RECEIPT_PID" "$RECEIPT_LOG" > >(sed -u 's/^/[receipt] /') &
  pids+=($!)
  printer_option=(--printer "$receipt_at")
fi

# Without a screen the client still runs, on a virtual one.
launcher=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  say "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the client under xvfb-run, on a virtual screen nobody sees."
  launcher=(xvfb-run -a -s "-screen 0 1280x800x24")
fi
# Without a desktop session bus the client would start one that outlives it, and the keyring
# it reaches would ask for a new password in the middle of the sign-in. It gets a private bus
# instead, ended with it, and a keyring of its own in the demo folder, unlocked with a fixed
# password, so "remember me" works from one demo run to the next.
session=()
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null \
  && command -v gnome-keyring-daemon >/dev/null; then
  mkdir -p "$DEMO/keyring"
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$DEMO/run"
    mkdir -m700 -p "$XDG_RUNTIME_DIR"
  fi
  session=(dbus-run-session -- bash -c '
    printf %s corvella-demo | XDG_DATA_HOME="$1" gnome-keyring-daemon --unlock --components=secrets >/dev/null
    shift
    exec "$@"' keyring "$DEMO/keyring")
fi
# Qt WebEngine refuses to run as root with its sandbox on; only then is it turned off.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

cat <<EOF

  The ordering service runs at $URL (a new order every $ORDER_INTERVAL s).
  Sign in with:   e-mail    demo@cafe.example
                  password  demo-pass
  Accept an order and its docket is printed here, marked [printer]${PRINTER_PORT:+,
  and on the receipt printer, marked [receipt] (its pictures: $DEMO/receipts)}.
  The client's own log goes to $CLIENT_LOG.
  Close the client window to stop the demo.

EOF

set +e
"${session[@]}" "${launcher[@]}" "$CLIENT" --api-host "127.0.0.1:$PORT" --ca-file "$CA_FILE" --web-base "$URL" \
  --config-dir "$DEMO/config" --pos-mode 1 --pos-output-dir "$DEMO/dockets" "${printer_option[@]}" "$@" \
  >"$CLIENT_LOG" 2>&1
status=$?
set -e
say "The client closed (status $status); stopping the simulator and the printers."
exit "$status"
