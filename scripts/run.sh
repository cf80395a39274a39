#!/usr/bin/env bash
# Builds and starts the application; arguments go to it (for example --platform=sim).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh"
exec "${KORVALEN_BUILD_DIR:-$here/build}/korvalen" "$@"
