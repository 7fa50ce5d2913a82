#!/bin/bash
# Draws docs/layers.svg, the folders' libraries and what each links, from the
# CMake targets: cmake --graphviz, without the tests, the outside libraries
# and the links that follow from others (tred). Needs graphviz.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "layers")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "scrawlpad_unit_tests;scrawlpad_form_tests;scrawlpad_save_child;scrawlpad_bench;wlinput")
OPTIONS
cmake -S "$root" -B "$work" -DSCRAWLPAD_BENCH=OFF --graphviz="$work/layers.dot" > /dev/null
python3 - "$work/layers.dot" > "$work/clean.dot" <<'CLEAN'
import sys
text = open(sys.argv[1]).read()
start = text.index('subgraph clusterLegend')
text = text[:start] + text[text.index('}\n', start) + 2:]
text = text.replace('scrawlpad_', '')
text = text.replace('label = "scrawlpad"', 'label = "scrawlpad (program)"')
text = text.replace('label = "core"', 'label = "program library"')
text = text.replace('label = "general"', 'label = "app: general routines"')
text = text.replace('node [\n', 'rankdir = BT;\nnode [\n  fontname = "DejaVu Sans",\n', 1)
print(text)
CLEAN
tred "$work/clean.dot" | dot -Tsvg -o "$root/docs/layers.svg"
