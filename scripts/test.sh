#!/usr/bin/env bash
# Builds and runs the whole suite: inside a private D-Bus session and a virtual X display, so
# that nothing reaches the user's own session, radios or desktop.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh"
build=${KORVALEN_BUILD_DIR:-$here/build}
cd "$build"
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- ctest --output-on-failure --parallel "$(nproc)" "$@"
