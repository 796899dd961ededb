#!/usr/bin/env bash
# Runs a command where the accessibility tree is real: on a private X server (Xvfb) with the
# xcb platform, inside its own D-Bus session with the AT-SPI bus started, and Qt's bridge to
# it switched on without waiting for a screen reader. Offscreen, Qt exposes no roles or names.
set -euo pipefail
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and writes its number to fd 3. Its output goes to a file, so
# that it holds no pipe of the caller open (ctest waits for those to close).
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
unset WAYLAND_DISPLAY

# Not exec: this shell stays to stop the X server when the command ends.
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 </dev/null &
  launcher=$!
  trap "kill $launcher 2>/dev/null" EXIT
  # The bus is up once it answers for its address.
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && break
    sleep 0.05
  done
  "$@"
' bash "$@"
