#!/usr/bin/env bash
# Installs the Debian packages Scrawlpad needs: `install-deps.sh run` what
# building and running the program needs, `install-deps.sh test` that and
# the tools of the tests and the package checks, `install-deps.sh bench`
# what building and running the program needs and the tools of
# bench/side_by_side.sh. Only packages that are missing are installed; runs
# apt-get through sudo when not root.
set -euo pipefail

run_packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libpng-dev libjpeg-dev zlib1g-dev libxcb1-dev libxcb-shm0-dev
  # the manual's HTML pages
  python3-markdown
  # run; Qt's German texts of its dialogs (for a German locale); Qt's Wayland platform
  fonts-liberation2 fonts-dejavu-core libgl1 xdg-utils qt6-translations-l10n qt6-wayland
)
test_packages=(
  # test and benchmark libraries
  libgtest-dev libbenchmark-dev
  # display, window manager, X tools, keyboard layouts, pictures, clipboard, fuzzing
  xvfb openbox xdotool x11-utils x11-xkb-utils wmctrl imagemagick poppler-utils xclip
  python3 clang clang-format libclang-rt-14-dev
  # the portal tests' own session bus
  dbus-daemon
  # the screen reader test: the accessibility bus and its registry, read with the system Python
  at-spi2-core python3-pyatspi
  # every locale generated, for the tests that run the program under de_DE, en_US and fr_FR (it
  # decides from the variables alone; Qt warns at a locale that is not generated)
  locales-all
  # the print tests' own CUPS: scheduler, client tools and the PDF printer's filter
  cups-daemon cups-client cups-filters-core-drivers
  # the Wayland tests: compositor and its X server, screenshots, clipboard, portals, and their
  # input client
  sway xwayland grim wl-clipboard xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
  pipewire
  libwayland-dev libxkbcommon-dev
  # the Wayland tests' GNOME rig: a headless GNOME Shell and its portal back end
  gnome-shell xdg-desktop-portal-gnome
  # the Wayland tests' KDE rig: KWin, the KDE portal back end with Qt 5's Wayland platform and
  # the modules of its screenshot dialog, the protocols of the rig's own clients, and the
  # system Python's D-Bus for the rig's screenshots and window list
  kwin-wayland xdg-desktop-portal-kde qtwayland5 plasma-workspace qml-module-org-kde-kirigami2
  qml-module-qtquick-controls2 qml-module-qtquick-layouts plasma-wayland-protocols
  wayland-protocols python3-dbus python3-gi
  # the Debian package and its desktop and AppStream files
  lintian desktop-file-utils appstream dpkg-dev file
)
bench_packages=(
  # benchmark library, display, window manager, X tools, pictures
  libbenchmark-dev xvfb openbox x11-utils xdotool imagemagick python3
  # the latency instruments' X libraries, and the peer screen tool they are compared with
  libx11-dev libxtst-dev libxdamage-dev libxext-dev flameshot
  # Flameshot's Qt 5 on the Wayland desktops of bench/wayland_freeze.sh (whose rigs are the
  # test group's)
  qtwayland5
)
case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  bench) packages=("${run_packages[@]}" "${bench_packages[@]}") ;;
  *)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac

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
