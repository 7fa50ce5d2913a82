#!/usr/bin/env bash
# Scrawlpad side by side with a peer screen tool (flameshot gui) and with the floor of a
# freeze, on a private Xvfb + openbox screen at 1920 x 1080 and at 3840 x 2160 that shows a
# desktop-like picture: freeze time, per-move latency of the pen, the line and the area
# crosshair, damage per move, memory and the PNG save time, as medians and ratios.
#
#   bench/side_by_side.sh [program]        (default build/scrawlpad)
#
# The instruments (bench/perf) are built with gcc beside the program, in <build>/perf.
# The save time comes from the benchmark binary beside the program (<build>/bench/
# scrawlpad_bench) or, without one, from Ctrl+S in the program itself. Environment:
# SIZES (default "1920x1080 3840x2160"), RAW (keep the instruments' raw output there).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
program=$(realpath "${1:-$root/build/scrawlpad}")
build=$(dirname "$program")
bench_binary=$build/bench/scrawlpad_bench
tools=$build/perf
sizes=${SIZES:-1920x1080 3840x2160}
work=$(mktemp -d "${TMPDIR:-/tmp}/scrawlpad-side-by-side.XXXXXX")
raw=${RAW:-$work/raw}
peer=(flameshot gui)
# The same moves on every screen: as many as fit on the 1080p one, where the diagonal
# moves from (W/8, H/8) in steps of 80 px reach its bottom after 11; more on a larger
# screen would only draw a longer line there.
moves=(-n 11 -s 80)

# Per tool: the settings file's WerkzeugMode, our probe, and the peer's way to the same
# tool: a selection first, then the tool's key, then moves to the right probed under the
# pointer; its area is the selection drag itself. Our line is probed diagonally in the
# middle of the segment it gained: its end pixel, under the pointer, is never drawn.
tools_moved=(pen line area)
declare -A tool_mode=([pen]=1 [line]=3 [area]=13)
declare -A ours_probe=([pen]="-pen" [line]="-probe line" [area]="-probe cross")
declare -A peer_probe=([pen]="-pen -sel -key p" [line]="-pen -sel -key d" [area]="")

started=()  # pids of the X servers and window managers
declare -A displays=()  # the display of each screen size
current=""  # the screen size measured now

cleanup() {
  stop_screens
  rm -rf "$work"
}
trap cleanup EXIT

install_missing() {
  "$root/scripts/install-deps.sh" bench
}

build_instruments() {
  mkdir -p "$tools"
  gcc -O2 -Wall -Wextra -Werror -o "$tools/freeze" "$here/perf/freeze.c" -lX11 -lXtst
  gcc -O2 -Wall -Wextra -Werror -o "$tools/sclat" "$here/perf/sclat.c" -lX11 -lXtst -lXdamage
  gcc -O2 -Wall -Wextra -Werror -o "$tools/xgrab" "$here/perf/xgrab.c" -lX11 -lXext
}

# --- the screen

# Starts Xvfb (it picks a free display and reports it) and openbox for a screen size
# and makes it the current screen.
start_screen() {
  local size=$1 number=$work/display-number-$1
  : >"$number"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -dpi 96 \
    3>"$number" 2>"$work/xvfb.log" &
  started+=($!)
  for _ in $(seq 150); do
    [ -s "$number" ] && break
    sleep 0.1
  done
  [ -s "$number" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  displays[$size]=:$(cat "$number")
  use_screen "$size"
  private_env screen
  "${env_args[@]}" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  started+=($!)
  for _ in $(seq 150); do
    as screen xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return
    sleep 0.1
  done
  echo "openbox did not start" >&2
  exit 1
}

# Makes the screen of a size the one measured, with its own raw output folder.
use_screen() {
  current=$1
  display=${displays[$1]}
  out=$raw/$1
}

stop_screens() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  started=()
}

# A desktop: gradient wallpaper, icons, six overlapping windows with gradient title bars,
# lines of text and coloured charts; drawn at 1920 x 1080 sizes times the screen's scale.
make_desktop() {
  local width=$1 height=$2 out=$3 k=$(($1 / 1920)) args=() i x y line bar
  args+=(-size "${width}x${height}" gradient:"#143c78-#c8783c" -font DejaVu-Sans)
  for i in 0 1 2 3 4 5 6 7; do
    y=$(((30 + i * 110) * k))
    args+=(-fill "#e8e8f0" -draw "roundrectangle $((20 * k)),$y $((76 * k)),$((y + 56 * k)) $((8 * k)),$((8 * k))")
    args+=(-fill white -pointsize $((11 * k)) -annotate "+$((18 * k))+$((y + 74 * k))" "Ordner $((i + 1))")
  done
  for i in 0 1 2 3 4 5; do
    x=$(((140 + i * 190) * k))
    y=$(((50 + i * 100) * k))
    args+=(-fill "#f6f6f6" -draw "rectangle $x,$y $((x + 760 * k)),$((y + 480 * k))")
    args+=(\( -size "$((18 * k))x$((760 * k))" gradient:"#5a8cd2-#284896" -rotate 90 \)
      -geometry "+$x+$y" -composite)
    args+=(-fill white -pointsize $((12 * k)) -annotate "+$((x + 8 * k))+$((y + 14 * k))"
      "Dokument $((i + 1)) - Editor")
    args+=(-fill black -pointsize $((11 * k)))
    for line in $(seq 0 17); do
      args+=(-annotate "+$((x + 10 * k))+$((y + (40 + line * 22) * k))"
        "$((line + 1))  Lorem ipsum dolor sit amet, consectetur adipiscing elit 0123456789")
    done
    for bar in $(seq 0 5); do
      args+=(-fill "hsl($((bar * 60)),70%,55%)"
        -draw "rectangle $((x + (560 + bar * 30) * k)),$((y + (460 - 40 - bar * 40) * k)) $((x + (580 + bar * 30) * k)),$((y + 460 * k))")
    done
  done
  convert "${args[@]}" -depth 8 "$out"
}

set_desktop() {
  # display exits with 1 even when it has set the background
  as screen display -window root "$1" >/dev/null 2>&1 || true
}

# --- running a program on the screen

# Sets env_args to the environment of `who` (ours, peer, screen) on the current screen:
# its own home, config, cache and runtime folders for each screen, no session bus,
# nothing else of this shell.
private_env() {
  local home=$work/$current/$1
  mkdir -p "$home/.config" "$home/.cache" "$home/.local/share" "$home/runtime"
  chmod 700 "$home/runtime"
  env_args=(env -i PATH="$PATH" LANG=C.UTF-8 DISPLAY="$display" QT_QPA_PLATFORM=xcb
    NO_AT_BRIDGE=1 HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus")
}

# Runs a command as `who`.
as() {
  private_env "$1"
  shift
  "${env_args[@]}" "$@"
}

# Our settings file with only the tool the program starts with.
choose_tool() {
  local folder=$work/$current/ours/.config/Kestrelworks
  mkdir -p "$folder"
  printf '[General]\nWerkzeugMode=%s\n' "${tool_mode[$1]}" >"$folder/Scrawlpad.conf"
}

# Runs an instrument as `who` and appends its output to $out/<name>.txt; a failed run is
# recorded there and does not stop the others.
measure() {
  local name=$1 who=$2 status=0
  shift 2
  echo "  $name" >&2
  as "$who" timeout 600 "$@" >>"$out/$name.txt" 2>>"$out/$name.err" || status=$?
  [ "$status" -eq 0 ] || echo "error=exit $status" >>"$out/$name.txt"
  sleep 1
}

# --- the measurements

measure_floor() {
  measure floor screen "$tools/xgrab" -n 15
}

measure_freeze() {
  choose_tool pen
  measure freeze-ours ours "$tools/freeze" -click -n 10 -- "$program"
  for _ in $(seq 10); do
    measure freeze-peer peer "$tools/freeze" -launch -- "${peer[@]}"
  done
}

# Per-move latency of each tool, ours and the peer's in turn; with -damage the repainted
# area per move instead (a separate run: reading events would disturb the timing).
measure_moves() {
  local kind=$1 extra=() tool ours_args peer_args
  [ "$kind" = damage ] && extra=(-damage)
  for tool in "${tools_moved[@]}"; do
    read -ra ours_args <<<"${ours_probe[$tool]}"
    choose_tool "$tool"
    measure "$kind-$tool-ours" ours "$tools/sclat" -click "${moves[@]}" "${extra[@]}" \
      "${ours_args[@]}" -- "$program"
    [[ -v peer_probe[$tool] ]] || continue
    read -ra peer_args <<<"${peer_probe[$tool]}"
    measure "$kind-$tool-peer" peer "$tools/sclat" -launch "${moves[@]}" "${extra[@]}" \
      "${peer_args[@]}" -- "${peer[@]}"
  done
}

measure_memory() {
  choose_tool pen
  measure memory-ours ours "$tools/freeze" -click -n 1 -strokes 50 -cycles 100 -- "$program"
}

# The PNG save of a 4K picture: the benchmark's case, with one-thread libpng beside it.
measure_png_save() {
  if [ -x "$bench_binary" ]; then
    echo "  png-save (benchmark)" >&2
    env -u DISPLAY -u QT_QPA_PLATFORM "$bench_binary" \
      --benchmark_filter='BM_BildSpeichern/png|BM_Direct/libpng' --benchmark_repetitions=5 \
      --benchmark_report_aggregates_only=true --benchmark_format=json \
      >"$out/png-save.json" 2>"$out/png-save.err" || true
  else
    save_with_ctrl_s
  fi
}

window_named() {
  as screen timeout 30 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# Without the benchmark: Ctrl+S on the frozen 4K screen, from Return in the save dialog
# to the file in place (the program writes a temporary file and renames it), five times.
save_with_ctrl_s() {
  local pid palette surface dialog file t0 i
  echo "  png-save (Ctrl+S)" >&2
  choose_tool pen
  private_env ours
  "${env_args[@]}" "$program" >/dev/null 2>&1 &
  pid=$!
  palette=$(window_named '^Scrawlpad$')
  as screen xdotool windowactivate --sync "$palette" key F9
  surface=$(window_named '^Scrawlpad Zeichenfläche$')
  for i in 1 2 3 4 5; do
    file=$work/saved-$i.png
    as screen xdotool windowactivate --sync "$surface" key ctrl+s
    dialog=$(window_named '^Bildschirminhalt speichern$')
    as screen xdotool windowactivate --sync "$dialog" type "$file"
    t0=$(date +%s%N)
    as screen xdotool key Return
    until [ -e "$file" ] || [ $(($(date +%s%N) - t0)) -gt 30000000000 ]; do sleep 0.002; done
    if [ -e "$file" ]; then
      echo "ctrl_s i=$i ms=$((($(date +%s%N) - t0) / 1000000))" >>"$out/png-save.txt"
    else
      echo "error=Ctrl+S wrote no file" >>"$out/png-save.txt"
    fi
    sleep 1
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# Each size's screen with a desktop on it, its own folder for the raw output.
prepare_screen() {
  local size=$1
  mkdir -p "$raw/$size"
  cat /proc/loadavg >"$raw/$size/load-start.txt"
  start_screen "$size"
  make_desktop "${size%x*}" "${size#*x}" "$work/desktop-$size.png"
  set_desktop "$work/desktop-$size.png"
}

# Every size's screen runs all along, and the measurements go round the sizes: the
# rounds of per-move latency alternate between them, so that the host's drift over the
# run falls on both sizes alike and their per-move costs compare.
measure_all() {
  local size
  for size in $sizes; do
    prepare_screen "$size"
  done
  for size in $sizes; do
    use_screen "$size"
    echo "== $size" >&2
    measure_floor
    measure_freeze
  done
  # Eleven moves' latency moves with the host between runs: three rounds of every tool,
  # the table takes the median of their medians.
  for _ in 1 2 3; do
    for size in $sizes; do
      use_screen "$size"
      echo "== $size" >&2
      measure_moves latency
    done
  done
  for size in $sizes; do
    use_screen "$size"
    echo "== $size" >&2
    measure_moves damage
    measure_memory
    [ "$size" != 3840x2160 ] || measure_png_save
    cat /proc/loadavg >"$out/load-end.txt"
  done
  stop_screens
}

main() {
  local size begun
  install_missing
  build_instruments
  begun=$(date -u '+%Y-%m-%d %H:%M UTC')
  measure_all
  echo "Scrawlpad ($program) side by side with ${peer[*]} $(dpkg-query -W -f='${Version}' flameshot)"
  echo "on $(nproc) cores, begun $begun"
  for size in $sizes; do
    echo
    python3 "$here/side_by_side_table.py" "$raw/$size"
  done
  read -ra sizes_measured <<<"$sizes"
  if [ "${#sizes_measured[@]}" -eq 2 ]; then
    echo
    python3 "$here/side_by_side_table.py" "$raw/${sizes_measured[0]}" "$raw/${sizes_measured[1]}"
  fi
}

main
