#!/usr/bin/env bash
# Runs the application on a real panel, as a user would see it, and saves screenshots under
# build/artifacts/panel/: a throw-away X server (Xvfb), openbox, a session bus and xfce4-panel
# with only its Status Tray (a StatusNotifierItem host that draws no label), the application on
# a sysfs battery fixture, then the panel dark and light, the popup, the right-click menu and the
# main window. Nothing of the user's own desktop or settings is touched.
# Usage: scripts/panel-screenshots.sh [build dir]   (DISPLAY_NUM picks the display, default 121)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
bash "$here/scripts/setup.sh" --panel
out=$build/artifacts/panel
mkdir -p "$out"
run=$(mktemp -d /tmp/korvalen-panel.XXXXXX)
display=:${DISPLAY_NUM:-121}
pids=()
cleanup() {
  # In reverse order, each waited for, so that the display is free again for the next run.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.1; done
    kill -9 "${pids[i]}" 2>/dev/null || true
  done
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT

export HOME=$run/home XDG_CONFIG_HOME=$run/home/config XDG_DATA_HOME=$run/home/data \
  XDG_CACHE_HOME=$run/home/cache XDG_RUNTIME_DIR=$run/home/run DISPLAY=$display
unset XDG_CURRENT_DESKTOP
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
panel_config() {
  cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="$1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
}
wait_for() { # command, tries of 0.2 s
  local n=0
  until eval "$1" >/dev/null 2>&1; do n=$((n + 1)); [ $n -ge "$2" ] && return 1; sleep 0.2; done
}
shot() { import -window root "$run/root.png" && convert "$run/root.png" -crop "$2" +repage "$out/$1"; }
item_service() {
  gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
    -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems |
    grep -o "org.kde.StatusNotifierItem-$app-[0-9]*" | head -1
}
call_item() { gdbus call --session -d "$(item_service)" -o /StatusNotifierItem -m "org.kde.StatusNotifierItem.$1" "$2" "$3" >/dev/null; }
start_panel() {
  panel_config "$1"
  xfce4-panel >"$run/panel.log" 2>&1 &
  panel=$!
  pids+=("$panel")
  wait_for "gdbus introspect --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher" 50
}

if xdpyinfo -display "$display" >/dev/null 2>&1; then
  echo "display $display is taken; choose another with DISPLAY_NUM" >&2
  exit 1
fi
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$run/xvfb.log" 2>&1 &
pids+=($!)
wait_for "xdpyinfo" 50
eval "$(dbus-launch --sh-syntax)"
bus_pid=$DBUS_SESSION_BUS_PID
openbox >"$run/openbox.log" 2>&1 &
pids+=($!)
start_panel true

KORVALEN_SYSFS_ROOT="$here/tests/fixtures/sysfs/energy-laptop-discharging" "$build/korvalen" >"$run/app.log" 2>&1 &
app=$!
pids+=("$app")
wait_for '[ -n "$(item_service)" ]' 50
sleep 1.5
shot panel-dark.png 1280x28+0+0

call_item Activate 1270 28
sleep 1
shot popup.png 320x640+960+0
xdotool key Escape
sleep 0.5
call_item ContextMenu 1180 28
sleep 1
shot context-menu.png 400x200+880+0
xdotool key Escape
sleep 0.5
call_item SecondaryActivate 1270 28
wait_for 'xdotool search --onlyvisible --name "^Korvalen$"' 25
sleep 1.5
window=$(xdotool search --onlyvisible --name "^Korvalen$" | head -1)
import -window "$window" "$out/main-window.png"

# xfce4-panel advertises its light colours to trays only from its start; its settings daemon
# holds the setting, not the file.
xfconf-query -c xfce4-panel -p /panels/dark-mode -s false
kill "$panel"
wait_for '! kill -0 $panel' 25 || kill -9 "$panel"
xfce4-panel >"$run/panel.log" 2>&1 &
panel=$!
pids+=("$panel")
wait_for '[ -n "$(item_service)" ]' 50
sleep 1.5
shot panel-light.png 1280x28+0+0
# Quit the way a user does, through the popup's last row, and time it.
call_item Activate 1270 28
sleep 1
xdotool key Up
start=$(date +%s%N)
xdotool key Return
for _ in $(seq 500); do kill -0 "$app" 2>/dev/null || break; sleep 0.01; done
kill -0 "$app" 2>/dev/null && { echo "the application did not quit within 5 s" >&2; exit 1; }
echo "quit took $(( ($(date +%s%N) - start) / 1000000 )) ms" | tee "$out/quit-time.txt"
echo "screenshots in $out"
