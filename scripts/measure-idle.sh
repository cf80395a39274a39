#!/usr/bin/env bash
# Idle cost of the built application on the Linux platform over a discharging sysfs fixture, in a
# private D-Bus session with a status-item watcher stand-in and a throw-away home: processor time
# a minute (all threads, from schedstat, plus reaped children), context switches a second, threads
# and resident memory.
# Usage: scripts/measure-idle.sh [seconds=200]   (KORVALEN_BUILD_DIR picks the build)
#        scripts/measure-idle.sh --long           one hour, a line at every energy sample (180 s)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVALEN_BUILD_DIR:-$here/build}
step=0
if [ "${1:-}" = "--long" ]; then
    seconds=3600
    step=180
else
    seconds=${1:-200}
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${KORVALEN_MEASURE_INNER:-}" ]; then
    exec env KORVALEN_MEASURE_INNER=1 dbus-run-session -- bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A stopped measurement takes its application and watcher with it.
trap 'exit 143' INT TERM
# Sleeps in the background, so that a signal is handled at once rather than after the sleep.
pause() {
    sleep "$1" &
    wait $!
}
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
cp -r "$here/tests/fixtures/sysfs/energy-laptop-discharging" "$work/sysfs"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state"
# A runtime folder of its own, so an instance running elsewhere does not turn this one away.
export XDG_RUNTIME_DIR="$work/run"
export KORVALEN_PLATFORM=linux KORVALEN_SYSFS_ROOT="$work/sysfs" QT_QPA_PLATFORM=offscreen
unset XDG_CURRENT_DESKTOP

# The watcher stand-in runs in its own process, so it is not counted; Debian's python3 has dbusmock.
watcher=org.kde.StatusNotifierWatcher
/usr/bin/python3 -m dbusmock --session --template "$here/tests/fixtures/statusbar/status_notifier_watcher.py" \
    >"$work/watcher.log" 2>&1 &
watcher_pid=$!
registered() {
    dbus-send --session --print-reply --dest=$watcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:$watcher string:RegisteredStatusNotifierItems 2>/dev/null
}
for _ in $(seq 50); do registered >/dev/null && break; sleep 0.1; done
if ! registered >/dev/null; then
    echo "the watcher stand-in did not start:" >&2
    cat "$work/watcher.log" >&2
    exit 1
fi

"$build/korvalen" >"$work/log" 2>&1 &
pid=$!
trap 'kill "$pid" "$watcher_pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
pause 10 # past start-up
if ! kill -0 "$pid" 2>/dev/null; then
    echo "the application exited during start-up:" >&2
    cat "$work/log" >&2
    exit 1
fi
if ! registered | grep -q 'string "'; then
    echo "the status item did not register with the watcher:" >&2
    cat "$work/log" >&2
    exit 1
fi

# nanoseconds on the processor (threads + reaped children), context switches, threads, RSS KiB
snapshot() {
    local ns=0 switches=0 threads=0 task run voluntary forced
    for task in /proc/"$pid"/task/*; do
        read -r run _ _ <"$task/schedstat" || continue
        voluntary=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")
        forced=$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$task/status")
        ns=$((ns + run))
        switches=$((switches + voluntary + forced))
        threads=$((threads + 1))
    done
    local tick children
    tick=$(getconf CLK_TCK)
    # cutime and cstime: fields 16 and 17 of stat, counted after the command's closing parenthesis.
    children=$(sed 's/.*) //' /proc/"$pid"/stat | awk '{print $14 + $15}')
    ns=$((ns + children * 1000000000 / tick))
    echo "$ns $switches $threads $(awk '/^VmRSS/ {print $2}' /proc/"$pid"/status)"
}

read -r ns1 sw1 _ rss1 <<<"$(snapshot)"
if [ "$step" -gt 0 ]; then
    for ((at = step; at <= seconds; at += step)); do
        pause "$step"
        read -r ns sw threads rss <<<"$(snapshot)"
        awk -v at=$at -v ns=$((ns - ns1)) -v sw=$((sw - sw1)) -v t="$threads" -v r="$rss" \
            'BEGIN { printf "%5d s: %.2f ms processor a minute, %.3f context switches a second, %d threads, resident %.2f MiB\n", at, ns / 1e6 / (at / 60), sw / at, t, r / 1024 }'
    done
else
    pause "$seconds"
fi
read -r ns2 sw2 threads rss2 <<<"$(snapshot)"
awk -v ns=$((ns2 - ns1)) -v sw=$((sw2 - sw1)) -v s="$seconds" -v t="$threads" -v r1="$rss1" -v r2="$rss2" \
    'BEGIN { printf "over %d s: %.2f ms processor a minute, %.3f context switches a second, %d threads, resident %.1f -> %.1f MiB\n", s, ns / 1e6 / (s / 60), sw / s, t, r1 / 1024, r2 / 1024 }'
