#!/usr/bin/env bash
# Installs the Debian packages Scrawlpad needs to build, run and be tested.
# Only packages that are missing are installed; runs apt-get through sudo
# when not root.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libpng-dev libjpeg-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
  # run
  fonts-liberation2 fonts-dejavu-core libgl1 xdg-utils
  # test: display, window manager, X tools, pictures, clipboard, fuzzing
  xvfb openbox xdotool x11-utils wmctrl imagemagick poppler-utils xclip
  python3 clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
