#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Quirlo need.
# Does nothing when they are all there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  # Native on Wayland desktops, not through XWayland.
  qt6-wayland
  fonts-liberation2 fonts-dejavu-core
  libfontconfig-dev
  # The record of play: one SQLite file.
  libsqlite3-dev
  # Sound: one stream on the desktop's sound server (libpulse), music through
  # FluidSynth with the game's own soundfont (data/quirlo.sf2).
  libpulse-dev libfluidsynth-dev
)
if [ "${1:-}" = "--tests" ]; then
  # A real X server for the smoke test, a pointer to click with, screenshots,
  # Xlib for the soak run's window ping.
  packages+=(xvfb xauth xdotool x11-utils imagemagick libx11-dev)
  # A private sound server with a null sink, recorded through its monitor.
  packages+=(pulseaudio pulseaudio-utils)
  # Validators for the menu entry and the AppStream data.
  packages+=(desktop-file-utils appstream)
  # A Wayland compositor that runs inside Xvfb, for the Wayland smoke test.
  packages+=(weston)
fi
if [ "${1:-}" = "--bench" ]; then
  # The side-by-side benchmark: its own X client (Xlib, XDamage), a private
  # X server, and the GTK puzzle it compares against.
  packages+=(xvfb gcc libx11-dev libxdamage-dev libxfixes-dev libxtst-dev python3 sgt-puzzles)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    # A Debian installed with a root password has no sudo.
    echo "Quirlo needs Debian packages that are missing, and sudo is not installed; install them as root with:" >&2
    echo "  su -c \"apt-get update && apt-get install --no-install-recommends ${missing[*]}\"" >&2
    echo "and then run this command again." >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
# sudo resets the environment: env carries DEBIAN_FRONTEND through to apt, so
# debconf never stops to ask. dpkg's unpacking chatter goes to a log, shown
# only when something fails.
log="$(mktemp "${TMPDIR:-/tmp}/quirlo-deps.XXXXXX")"
trap 'rm -f "$log"' EXIT
if ! { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
       "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Installing the packages failed (see above)." >&2
  exit 1
fi
