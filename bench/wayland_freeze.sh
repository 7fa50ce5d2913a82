#!/usr/bin/env bash
# The Wayland freeze figures side by side: click on Start to the surface mapped under the
# tests' headless sway, median of 10, read through the portal (before screencopy) and with
# sway's screencopy, each beside grim -t ppm in the same session, at three output sizes.
# The table goes to bench/results/wayland-freeze-<date>-<host>.txt.
#   bench/wayland_freeze.sh [build folder]        (build/ by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/bench/results/wayland-freeze-$(date -u +%Y-%m-%d)-$(hostname).txt"
{
  echo "Wayland freeze, $(date -u '+%Y-%m-%d %H:%M UTC') on $(hostname), $(nproc) cores,"
  echo "main at $(git -C "$root" rev-parse --short HEAD); sway $(sway --version | awk '{print $3}')"
  echo "headless, pixman renderer. Times in ms, median of 10; the freeze includes the"
  echo "program's 50 ms wait for the windows under the palette to repaint."
  echo
  printf '%-10s %-11s %8s %8s %12s\n' size read freeze first "grim -t ppm"
  for size in 1920x1080 3840x2160 1600x1200; do
    for read in portal screencopy; do
      line=$(cd "$build" && SIZE=$size READ=$read python3 "$root/bench/wayland_freeze.py" \
        --program "$build/scrawlpad" | grep '^Wayland freeze')
      median=$(sed -E 's/.*ms: median ([0-9.]+).*/\1/' <<<"$line")
      first=$(sed -E 's/.*first ([0-9.]+).*/\1/' <<<"$line")
      grim=$(sed -E 's/.*grim -t ppm median ([0-9.]+).*/\1/' <<<"$line")
      printf '%-10s %-11s %8s %8s %12s\n' "$size" "$read" "$median" "$first" "$grim"
    done
  done
} | tee "$out"
