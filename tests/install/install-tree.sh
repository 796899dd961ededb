#!/usr/bin/env bash
# install-tree.sh BUILD_DIR PREFIX VERSION PLUGIN_DIR
# Installs both components into a scratch folder and checks what a tablet gets: the three
# commands answering --help and --version, a valid desktop entry, icon and metainfo, the
# systemd user unit that restarts a crashed client, and the autostart switch.
set -euo pipefail
build="$1" prefix="$2" version="$3" plugin_dir="$4"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
fail() { echo "install-tree: $*" >&2; exit 1; }

DESTDIR="$dest" cmake --install "$build" --component client >/dev/null
DESTDIR="$dest" cmake --install "$build" --component simulator >/dev/null
root="$dest$prefix"

# The client's own plugins, which it loads after start (sound) or with the dashboard.
plugins="$root/$plugin_dir"
[ -f "$plugins/corvella-sound.so" ] || fail "the sound plugin is not installed"
for f in qmldir libvendorclientdashboard.so; do
  [ -f "$plugins/vendorclientdashboard/$f" ] || fail "the dashboard module's $f is not installed"
done

for cmd in corvella-vendor corvella-vendor-config corvella-docket-preview corvella-vendor-autostart \
    corvella-service-sim corvella-docket-print corvella-receipt-printer; do
  [ -x "$root/bin/$cmd" ] || fail "bin/$cmd is not installed"
  "$root/bin/$cmd" --help >/dev/null || fail "$cmd --help failed"
  [ "$("$root/bin/$cmd" --version)" = "$cmd $version" ] || fail "$cmd --version is not '$cmd $version'"
done

# The installed client, offscreen, up to its first rendered frame: its screens load from
# what was installed, not only its command line.
frames="$dest/frames.log"
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" \
  "$root/bin/corvella-vendor" --config-dir "$dest/profile" >"$frames" 2>&1 &
client=$!
for _ in $(seq 1 600); do
  grep -q "Frame rendered" "$frames" && break
  kill -0 "$client" 2>/dev/null || break
  sleep 0.1
done
# Right after its first frame the client loads its sound plugin from its plugin folder.
sound=no
for _ in $(seq 1 100); do
  grep -q "Frame rendered" "$frames" || break
  grep -q "/corvella-vendor/corvella-sound.so" "/proc/$client/maps" 2>/dev/null && { sound=yes; break; }
  kill -0 "$client" 2>/dev/null || break
  sleep 0.1
done
kill "$client" 2>/dev/null || true
wait "$client" 2>/dev/null || true
grep -q "Frame rendered" "$frames" || { cat "$frames" >&2; fail "the installed client drew no frame"; }
[ "$sound" = yes ] || { cat "$frames" >&2; fail "the installed client did not load its sound plugin"; }
grep -q "corvella.platform: corvella-vendor $version starting" "$dest/profile/logs/corvella-vendor.log" \
  || fail "the installed client wrote no log file"

desktop-file-validate "$root/share/applications/com.corvella.vendor.desktop"
desktop-file-validate "$root/share/corvella-vendor/autostart/corvella-vendor.desktop"
appstreamcli validate --no-net "$root/share/metainfo/com.corvella.vendor.metainfo.xml" >/dev/null \
  || fail "appstreamcli refuses the metainfo"
[ -s "$root/share/icons/hicolor/scalable/apps/com.corvella.vendor.svg" ] || fail "no icon"

unit="$root/lib/systemd/user/corvella-vendor.service"
grep -qx "ExecStart=$prefix/bin/corvella-vendor" "$unit" || fail "the unit does not start $prefix/bin/corvella-vendor"
grep -qx "Restart=on-failure" "$unit" || fail "the unit does not restart a crashed client"
grep -qx "WantedBy=graphical-session.target" "$unit" || fail "the unit does not start with the session"
# The session runner starts the client again after a crash, and not after a normal exit.
session="$root/libexec/corvella-vendor/corvella-vendor-session"
[ -x "$session" ] || fail "no session runner"
fake="$dest/fake"
mkdir -p "$fake"
cat >"$fake/corvella-vendor" <<'FAKE'
#!/bin/sh
n=$(cat "$COUNT" 2>/dev/null || echo 0); n=$((n + 1)); echo "$n" >"$COUNT"
[ "$n" -lt 2 ] && kill -SEGV $$
exit 0
FAKE
chmod +x "$fake/corvella-vendor"
sed -e "s|$prefix/bin/corvella-vendor|$fake/corvella-vendor|" -e 's/sleep 5/sleep 0/' "$session" >"$fake/session"
COUNT="$dest/count" sh "$fake/session" 2>/dev/null || fail "the session runner did not end after a normal exit"
[ "$(cat "$dest/count")" = 2 ] || fail "the session runner did not start the client again after a crash"

# The switch, in a session without a systemd user manager (a stand-in systemctl says so),
# so that the test never touches the real user's units.
home="$dest/home"
mkdir -p "$home" "$dest/nosystemd"
printf '#!/bin/sh\nexit 1\n' >"$dest/nosystemd/systemctl"
chmod +x "$dest/nosystemd/systemctl"
sed "s|$prefix/share/corvella-vendor|$root/share/corvella-vendor|" "$root/bin/corvella-vendor-autostart" \
  >"$dest/autostart"
switch() { HOME="$home" XDG_CONFIG_HOME="$home/.config" PATH="$dest/nosystemd:$PATH" sh "$dest/autostart" "$@"; }
[ "$(switch status)" = "disabled" ] || fail "autostart is on before it was enabled"
switch enable >/dev/null
cmp -s "$home/.config/autostart/corvella-vendor.desktop" "$root/share/corvella-vendor/autostart/corvella-vendor.desktop" \
  || fail "enable did not install the autostart entry"
switch status | grep -q '^enabled' || fail "status does not say enabled"
switch disable >/dev/null
[ ! -e "$home/.config/autostart/corvella-vendor.desktop" ] || fail "disable left the autostart entry"
echo "install tree under $prefix: ok"
