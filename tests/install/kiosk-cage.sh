#!/usr/bin/env bash
# kiosk-cage.sh BUILD_DIR PREFIX
# The installed client as the kiosk runs it: in Debian's cage compositor (headless here, no
# input devices, a runtime folder of its own) over Wayland, full screen, to its first frame.
set -euo pipefail
build="$1" prefix="$2"
command -v cage >/dev/null || { echo "kiosk-cage: cage is not installed (scripts/install-deps.sh installs it)"; exit 77; }
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
fail() { echo "kiosk-cage: $*" >&2; [ -f "$dest/client.err" ] && cat "$dest/client.err" >&2; exit 1; }

DESTDIR="$dest" cmake --install "$build" --component client >/dev/null
root="$dest$prefix"
export XDG_RUNTIME_DIR="$dest/run" HOME="$dest/home"
mkdir -m700 -p "$XDG_RUNTIME_DIR" "$HOME" "$dest/profile"
unset WAYLAND_DISPLAY DISPLAY
# cage refuses to run as root, as the kiosk unit never does: here it runs as nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$dest"
  chown -R 65534:65534 "$XDG_RUNTIME_DIR" "$HOME" "$dest/profile"
  touch "$dest/client.err" "$dest/status"
  chown 65534:65534 "$dest/client.err" "$dest/status"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# cage ends when its client does; the client's own status is kept apart from cage's.
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 timeout 120 "${as_user[@]}" \
  cage -- sh -c 'WAYLAND_DEBUG=1 QT_QPA_PLATFORM=wayland QT_QUICK_BACKEND=software CORVELLA_EXIT_AT_FIRST_FRAME=1 \
    "$0" --config-dir "$1" --fullscreen 2>"$2"; echo $? >"$3"' \
  "$root/bin/corvella-vendor" "$dest/profile" "$dest/client.err" "$dest/status" >"$dest/cage.log" 2>&1 \
  || { cat "$dest/cage.log" >&2; fail "cage did not run the client to its end"; }
[ "$(cat "$dest/status" 2>/dev/null)" = 0 ] || fail "the client ended with $(cat "$dest/status" 2>/dev/null)"
frame="$(grep '^first frame ' "$dest/client.err")" || fail "the client drew no frame"
grep -q ' full screen$' <<<"$frame" || fail "the first frame was not full screen: $frame"
# Asked of cage itself, over Wayland (cage's first configure leaves the size to the client,
# so that frame has the window's own size; the next follows the output).
grep -q 'xdg_toplevel@[0-9]*\.set_fullscreen' "$dest/client.err" || fail "the client did not ask cage for full screen"
grep -qx 'fullscreen=true' <(QT_QPA_PLATFORM=offscreen "${as_user[@]}" "$root/bin/corvella-vendor-config" --config-dir "$dest/profile") \
  || fail "--fullscreen was not stored"
echo "kiosk-cage: $frame, in cage"
