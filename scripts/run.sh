#!/usr/bin/env bash
# Installs what is missing, builds and starts Scrawlpad.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Said before anything is installed or built: without a display the program
# cannot show a window.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Scrawlpad needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  exit 1
fi
"$root/scripts/install-deps.sh" run
"$root/scripts/build.sh" "$root/build" -DSCRAWLPAD_TESTS=OFF -DSCRAWLPAD_BENCH=OFF
exec "$root/build/scrawlpad"
