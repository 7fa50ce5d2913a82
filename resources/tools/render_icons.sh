#!/usr/bin/env bash
# Renders the hicolor theme's PNG sizes of the program icon from
# resources/icon/scrawlpad.svg (needs rsvg-convert, Debian librsvg2-bin).
# The PNGs are committed; run this again after changing the SVG.
set -euo pipefail
icon="$(cd "$(dirname "$0")/../icon" && pwd)"
for size in 48 128 256; do
  rsvg-convert --width "$size" --height "$size" "$icon/scrawlpad.svg" \
    --output "$icon/scrawlpad-$size.png"
done
