#!/usr/bin/env bash
# The Wayland freeze figures of three desktops in one run, side by side with each desktop's
# raw read and with Flameshot in the same session: sway, GNOME and KDE, each started by its
# end-to-end rig, at 1920x1080 and 3840x2160 (and 1600x1200 on sway), median of 10.
# bench/wayland_freeze.py says how each time is taken. The table goes to
# bench/results/wayland-freeze-desktops-<date>-<host>.txt, after the day's earlier runs.
#   bench/wayland_freeze.sh [build folder]        (build/ by default; built with
#                                                  -DSCRAWLPAD_TESTS=ON for the rigs' clients)
# DESKTOPS, SIZES and READ pass through to bench/wayland_freeze.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$root/bench/results/wayland-freeze-desktops-$(date -u +%Y-%m-%d)-$(hostname).txt"

# The commit the program was built from: its source folder's, or the .commit file of an
# exported tree.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  commit="$(git -C "$source_dir" rev-parse --short HEAD)"
  changed=$(git -C "$source_dir" status --porcelain --untracked-files=no | wc -l)
  [ "$changed" -eq 0 ] || commit="$commit with $changed changed files in the tree"
elif [ -f "$source_dir/.commit" ]; then
  commit="$(cat "$source_dir/.commit") (exported tree $source_dir)"
else
  commit="unknown ($source_dir)"
fi
package() { dpkg-query -W -f '${Version}' "$1" 2>/dev/null || echo "?"; }

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
(cd "$build" && python3 "$root/bench/wayland_freeze.py" --program "$build/scrawlpad") | tee "$tmp"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
{
  [ ! -s "$out" ] || printf '\n\n'
  echo "Wayland freeze against Flameshot, $(date -u '+%Y-%m-%d %H:%M UTC') on $(hostname),"
  echo "$(nproc) cores ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1)),"
  echo "load average (1, 5, 15 min) $load_before before, $load_after after."
  echo "Program built from main at $commit, $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' \
    "$build/CMakeCache.txt"), Qt $(package libqt6core6); the bench itself at"
  echo "$(git -C "$root" rev-parse --short HEAD)."
  echo "sway $(package sway) (headless, pixman) with grim $(package grim) and"
  echo "xdg-desktop-portal-wlr $(package xdg-desktop-portal-wlr); GNOME Shell $(package gnome-shell)"
  echo "(headless virtual monitor, Xwayland on for Flameshot) with xdg-desktop-portal-gnome"
  echo "$(package xdg-desktop-portal-gnome); KWin $(package kwin-wayland) (--virtual) with"
  echo "xdg-desktop-portal-kde $(package xdg-desktop-portal-kde); xdg-desktop-portal"
  echo "$(package xdg-desktop-portal); Flameshot $(package flameshot) on Qt $(package libqt5core5a)."
  echo
  echo "Times in ms, median of 10 in one session per desktop and size. freeze: click on Start"
  echo "to the surface shown, including the program's 50 ms wait for the windows under the"
  echo "palette to repaint; first: the session's first freeze. raw: the desktop's own read"
  echo "(grim and gdbus with their process start; KWin's ScreenShot2 into a pipe from a running"
  echo "client). Flameshot: \`flameshot gui\` to its overlay shown, a new process each time."
  echo "ratio: freeze / Flameshot. \"our read\": how the program read the screen, from the"
  echo "session bus's calls during its freezes (screencopy on sway: no portal call)."
  echo "Shown, as the compositor reports it: sway's window event \"new\"; the Shell's"
  echo "first-frame signal of the window's actor; KWin's workspace signal clientAdded."
  sed -n '/^desktop /,$p' "$tmp" | grep -v ' passed, '
} >> "$out"
echo "table written to $out"
