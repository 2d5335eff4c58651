#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zentrivo and Torvex2D 2 need;
# with --full also those of the long checks only (fuzzing with clang, the API reference).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libgl-dev
  libstb-dev fonts-dejavu-core libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
  libpugixml-dev nlohmann-json3-dev libzstd-dev tiled
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils imagemagick xdotool
  dpkg-dev desktop-file-utils ccache
  lintian appstream python3
)
if [ "${1:-}" = --full ]; then
  PACKAGES+=(clang libclang-rt-14-dev doxygen)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
