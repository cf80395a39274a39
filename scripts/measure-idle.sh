#!/usr/bin/env bash
# Idle cost of the built application on the Linux platform over a discharging sysfs fixture, in a
# private D-Bus session with a throw-away home: processor time a minute (all threads, from
# schedstat, plus reaped children), context switches a second, threads and resident memory.
# Usage: scripts/measure-idle.sh [seconds=200]   (KORVALEN_BUILD_DIR picks the build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVALEN_BUILD_DIR:-$here/build}
seconds=${1:-200}
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${KORVALEN_MEASURE_INNER:-}" ]; then
    exec env KORVALEN_MEASURE_INNER=1 dbus-run-session -- bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
cp -r "$here/tests/fixtures/sysfs/energy-laptop-discharging" "$work/sysfs"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state"
# A runtime folder of its own, so an instance running elsewhere does not turn this one away.
export XDG_RUNTIME_DIR="$work/run"
export KORVALEN_PLATFORM=linux KORVALEN_SYSFS_ROOT="$work/sysfs" QT_QPA_PLATFORM=offscreen
"$build/korvalen" >"$work/log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 10 # past start-up
if ! kill -0 "$pid" 2>/dev/null; then
    echo "the application exited during start-up:" >&2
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
sleep "$seconds"
read -r ns2 sw2 threads rss2 <<<"$(snapshot)"
awk -v ns=$((ns2 - ns1)) -v sw=$((sw2 - sw1)) -v s="$seconds" -v t="$threads" -v r1="$rss1" -v r2="$rss2" \
    'BEGIN { printf "over %d s: %.2f ms processor a minute, %.3f context switches a second, %d threads, resident %.1f -> %.1f MiB\n", s, ns / 1e6 / (s / 60), sw / s, t, r1 / 1024, r2 / 1024 }'
