#!/usr/bin/env bash
# kiosk-unit.sh AUTOSTART PREFIX
# The kiosk switch of corvella-vendor-autostart in a scratch root: refused without root;
# enable USER installs and enables a system unit that starts cage on tty1 with the client
# full screen as USER and restarts it after a failure; disable takes it away again. The
# real systemctl does the enabling, inside the scratch root only.
set -euo pipefail
autostart="$1" prefix="$2"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
fail() { echo "kiosk-unit: $*" >&2; exit 1; }
command -v systemctl >/dev/null || { echo "kiosk-unit: no systemctl here"; exit 0; }

# Who runs it, as the script asks `id -u`.
as_uid() {
  mkdir -p "$dest/uid$1"
  printf '#!/bin/sh\n[ "$1" = -u ] && { echo %s; exit 0; }\nexec /usr/bin/id "$@"\n' "$1" >"$dest/uid$1/id"
  chmod +x "$dest/uid$1/id"
  echo "$dest/uid$1"
}
root="$dest/root"
mkdir -p "$root"
user="$(id -un)"
kiosk() { CORVELLA_KIOSK_ROOT="$root" PATH="$1:$PATH" sh "$autostart" kiosk "${@:2}"; }

set +e
out="$(kiosk "$(as_uid 1000)" enable "$user" 2>&1)"
status=$?
set -e
[ "$status" -eq 1 ] || fail "kiosk enable without root ended with $status, not 1"
grep -q "needs root" <<<"$out" || fail "kiosk enable without root does not say it needs root: $out"
[ ! -e "$root/etc" ] || fail "kiosk enable without root wrote into the root"

asroot="$(as_uid 0)"
set +e
kiosk "$asroot" enable no-such-user-here >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "kiosk enable of a user that does not exist ended with $status, not 2"

[ "$(kiosk "$asroot" status)" = disabled ] || fail "the kiosk is on before it was enabled"
kiosk "$asroot" enable "$user" >/dev/null
unit="$root/etc/systemd/system/corvella-vendor-kiosk.service"
[ -f "$unit" ] || fail "enable wrote no unit"
for line in "User=$user" "PAMName=login" "TTYPath=/dev/tty1" "Conflicts=getty@tty1.service" \
    "Restart=on-failure" "WantedBy=graphical.target" \
    "ExecStart=/usr/bin/cage -d -- $prefix/bin/corvella-vendor --fullscreen"; do
  grep -qxF "$line" "$unit" || fail "the unit has no line '$line'"
done
grep -qx 'Environment=.*CORVELLA_KIOSK_SESSION=1.*' "$unit" || fail "the unit does not tell the client it is the kiosk"
link="$root/etc/systemd/system/graphical.target.wants/corvella-vendor-kiosk.service"
[ -L "$link" ] || fail "enable did not enable the unit for graphical.target"
kiosk "$asroot" status | grep -q "^enabled (system unit corvella-vendor-kiosk.service, as $user)" \
  || fail "status does not say enabled as $user"
if command -v systemd-analyze >/dev/null; then
  # Only the unit's own syntax: the scratch root has none of the programs it names.
  systemd-analyze verify --man=no "$unit" 2>&1 | grep -v -e 'cage' -e 'corvella-vendor' -e 'No such file' \
    | grep -i 'unknown\|invalid\|failed to parse' && fail "systemd-analyze finds fault with the unit"
fi

kiosk "$asroot" disable >/dev/null
[ ! -e "$unit" ] || fail "disable left the unit"
[ ! -L "$link" ] || fail "disable left the unit enabled"
[ "$(kiosk "$asroot" status)" = disabled ] || fail "status does not say disabled after disable"
echo "kiosk unit: refused without root, enabled and disabled in a scratch root"
