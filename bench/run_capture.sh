#!/usr/bin/env bash
# Runs the capture benchmarks on a real X display at 1920 x 1080 and 3840 x 2160.
set -euo pipefail
bench="${1:-$(dirname "$0")/../build/bench/scrawlpad_bench}"
for size in 1920x1080 3840x2160; do
  echo "== screen $size"
  xvfb-run -a -s "-screen 0 ${size}x24" env QT_QPA_PLATFORM=xcb \
    "$bench" --benchmark_filter='BM_AufnahmeUebernehmen|BM_BildschirmLesen|BM_X11ScreenRead'
done
