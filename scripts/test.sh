#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: unit, form and
# end-to-end tests in the normal build, then the unit and form tests again in
# a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh"

"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -L 'unit|form'
ctest --test-dir "$root/build" --output-on-failure -L e2e

"$root/scripts/build.sh" "$root/build-sanitize" -DSCRAWLPAD_SANITIZE=ON -DSCRAWLPAD_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -L 'unit|form'
