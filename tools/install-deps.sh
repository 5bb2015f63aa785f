#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Grumbo need, only when some are missing.
set -eu
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libglm-dev libcli11-dev libtweeny-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libnotify-dev libunibreak-dev
  fonts-wqy-microhei
  clang-format
  xvfb xauth
  apitrace xdotool
  python3 desktop-file-utils
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing missing packages: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
