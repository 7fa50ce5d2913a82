#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every
# test: unit, form and end-to-end tests in the normal build; the Debian
# package built, checked, installed and run; then the unit and form tests
# again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh" test

# Every C++ source as the repository's .clang-format has it.
(cd "$root" && find app bench controls drawing fuzz gdi output palette settings surface tests \
  \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

"$root/scripts/build.sh" "$root/build" -DSCRAWLPAD_WERROR=ON -DSCRAWLPAD_TESTS=ON \
  -DSCRAWLPAD_BENCH=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -L 'unit|form'
ctest --test-dir "$root/build" --output-on-failure -L e2e

# The Debian package from the same build: lintian, the desktop entry and the
# AppStream file must pass without errors or warnings; then it is installed
# as a user installs it and the installed program runs the spine scenario.
rm -rf "$root/build/package"
cpack --config "$root/build/CPackConfig.cmake" -G DEB -B "$root/build/package"
package=("$root"/build/package/scrawlpad_*.deb)
lintian --fail-on error,warning "${package[0]}"
# The distribution's hardening: lintian tells a missing feature only as
# information, which it shows with -I and --fail-on does not count.
hardening="$(lintian --tag-display-limit 0 -I "${package[0]}" | grep -E '^[A-Z]: [^ ]+: hardening-' || true)"
if [ -n "$hardening" ]; then
  echo "the package lacks hardening:" >&2
  echo "$hardening" >&2
  exit 1
fi
# Qt's Wayland platform only recommended (XWayland does without it), the
# icons' theme required.
field_has() { dpkg-deb -f "${package[0]}" "$1" | grep -Eq "(^|, )$2( |,|$)"; }
field_has Depends hicolor-icon-theme
if field_has Depends qt6-wayland; then
  echo "the package depends on qt6-wayland" >&2
  exit 1
fi
field_has Recommends qt6-wayland
# One version: the package's upstream part is what the program prints.
package_version="$(dpkg-deb -f "${package[0]}" Version)"
[ "Scrawlpad ${package_version%-*}" = "$("$root/build/scrawlpad" --version)" ]
metainfo="$root/build/com.kestrelworks.Scrawlpad.metainfo.xml"
appstreamcli validate --no-net "$metainfo"
grep -q "<release version=\"${package_version%-*}\"" "$metainfo"
# Every screenshot it names is one of the repository's.
screenshots="$(grep -o '/raw/main/[^<]*' "$metainfo" | sed 's|^/raw/main/||')"
[ -n "$screenshots" ]
for screenshot in $screenshots; do
  file "$root/$screenshot" | grep -q "PNG image data"
done
$sudo dpkg -i "${package[0]}" ||
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -f -y -q --no-install-recommends
test -x /usr/bin/scrawlpad
desktop-file-validate /usr/share/applications/com.kestrelworks.Scrawlpad.desktop
grep -qx "Exec=/usr/bin/scrawlpad" /usr/share/applications/com.kestrelworks.Scrawlpad.desktop
/usr/bin/scrawlpad --version
test -s /usr/share/scrawlpad/manual/manual-de.html
test -s /usr/share/scrawlpad/manual/manual-en.html
# The installed program finds its English texts where the package put them.
help="$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 /usr/bin/scrawlpad --help)"
[[ "$help" == "Usage: scrawlpad"* ]]
python3 "$root/tests/e2e/test_spine.py" --program /usr/bin/scrawlpad
$sudo dpkg -r scrawlpad

"$root/scripts/build.sh" "$root/build-sanitize" -DSCRAWLPAD_WERROR=ON -DSCRAWLPAD_SANITIZE=ON \
  -DSCRAWLPAD_TESTS=ON -DSCRAWLPAD_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -L 'unit|form'

# The settings and translation file readers under libFuzzer for a bounded
# time; a crash, a sanitizer finding or a broken rule fails the run.
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSCRAWLPAD_FUZZ=ON -DSCRAWLPAD_WERROR=ON -DSCRAWLPAD_TESTS=OFF \
  -DSCRAWLPAD_BENCH=OFF
cmake --build "$root/build-fuzz" --target fuzz_settings fuzz_translation
mkdir -p "$root/build-fuzz/corpus-settings" "$root/build-fuzz/corpus-translation"
"$root/build-fuzz/fuzz/fuzz_settings" -dict="$root/fuzz/settings.dict" -max_total_time=30 \
  -artifact_prefix="$root/build-fuzz/" "$root/build-fuzz/corpus-settings"
"$root/build-fuzz/fuzz/fuzz_translation" -max_total_time=30 \
  -artifact_prefix="$root/build-fuzz/" "$root/build-fuzz/corpus-translation"
