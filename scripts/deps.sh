#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Quirlo need.
# Does nothing when they are all there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  fonts-liberation2 fonts-dejavu-core
)
if [ "${1:-}" = "--tests" ]; then
  # A real X server for the smoke test, a pointer to click with, screenshots,
  # Xlib for the soak run's window ping.
  packages+=(xvfb xauth xdotool x11-utils imagemagick libx11-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
