#!/usr/bin/env bash
# Takes the README's pictures, docs/palette-expanded.png and docs/context-menu.png, and
# the AppStream file's screenshots in docs/screenshots/, with the real program on a
# private Xvfb with openbox. Builds nothing: give the program as
# the first argument (default: build/scrawlpad). Needs the test tools that
# scripts/install-deps.sh installs (Xvfb, openbox, xdotool, ImageMagick).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/scrawlpad}"
if [ ! -x "$program" ]; then
  echo "no program at $program; build it first (scripts/build.sh)" >&2
  exit 1
fi
exec python3 "$root/tests/e2e/readme_pictures.py" --program "$program"
