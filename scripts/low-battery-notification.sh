#!/usr/bin/env bash
# The low-battery notification end to end: a throw-away X server and session bus with a real
# notification server (dunst, or xfce4-notifyd with NOTIFYD=xfce4-notifyd), the application on a
# copy of a sysfs battery at 50 %, then the battery dropped to 15 %. Without udev in a fixture tree
# the drop is seen by the 30 s poll. Prints what the server received; fails when nothing came.
# Usage: scripts/low-battery-notification.sh [build dir]   (DISPLAY_NUM, default 122)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
run=$(mktemp -d /tmp/korvalen-notify.XXXXXX)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.1; done
  done
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
case "${NOTIFYD:-dunst}" in
  xfce4-notifyd) server=/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd ;;
  *) server=$(command -v dunst) ;;
esac
export HOME=$run/home XDG_CONFIG_HOME=$run/home/config XDG_DATA_HOME=$run/home/data \
  XDG_CACHE_HOME=$run/home/cache XDG_RUNTIME_DIR=$run/home/run DISPLAY=:${DISPLAY_NUM:-122} QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$here/tests/fixtures/sysfs/energy-laptop-discharging" "$run/sysfs"
battery=$run/sysfs/sys/class/power_supply/BAT1
full=$(cat "$battery/energy_full")
echo $((full / 2)) >"$battery/energy_now"

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$run/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
eval "$(dbus-launch --sh-syntax)"
"$server" >"$run/server.log" 2>&1 &
pids+=($!)
sleep 1
dbus-monitor "interface='org.freedesktop.Notifications',member='Notify'" >"$run/monitor.log" 2>&1 &
pids+=($!)
KORVALEN_SYSFS_ROOT=$run/sysfs "$build/korvalen" >"$run/app.log" 2>&1 &
pids+=($!)
sleep 5
echo $((full * 15 / 100)) >"$battery/energy_now"
for _ in $(seq 45); do grep -q "less than" "$run/monitor.log" && break; sleep 1; done
if ! grep -q "less than" "$run/monitor.log"; then
  echo "no low-battery notification reached $(basename "$server")" >&2
  exit 1
fi
echo "$(basename "$server") received:"
grep -A4 'string "Korvalen"' "$run/monitor.log" | grep 'string "Battery' | head -1
