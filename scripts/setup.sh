#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need. Idempotent: only
# missing packages are installed, so a machine that has them all is left untouched.
# --panel adds what scripts/panel-screenshots.sh needs: a window manager, a real panel and the
# tools that drive it and take pictures.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  qt6-l10n-tools libgl-dev
  libsqlitecpp-dev libsqlite3-dev sqlite3 libplist-dev libudev-dev libxcb1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  dbus dbus-x11 python3-dbusmock python3-dbus python3-gi xvfb xauth at-spi2-core
  xfce4-panel xfconf openbox x11-apps
  fonts-dejavu-core
)
if [ "${1:-}" = "--panel" ]; then
  packages+=(imagemagick xdotool x11-utils libglib2.0-bin)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
