#!/usr/bin/env bash
# Runs the start-up benchmark under its own Xvfb (a display as the tests use, not the desktop
# of whoever runs it): the player and the floor program start in turn, their milestones are
# read, medians and ratios printed. Without --game arguments it plays the demo and a copy of
# the demo without its music (which must cost nothing).
# Usage: bench/run-startup-bench.sh [startup_bench arguments]   (BUILD_DIR: default build-bench)
# A machine shared with builds gives noisy wall times: run as root with TW_BENCH_NICE=-10 to
# give the benchmark (and its X server) the processor first; CPU times are steadier anyway.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
nice_level=${TW_BENCH_NICE:-0}

if [ ! -x "$build/bench/startup_bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON \
    -DTW_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target startup_bench talewright-tool demo_game -j2 >/dev/null

work=$(mktemp -d)
exec 3>"$work/display"
nice -n "$nice_level" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
display=$(head -n 1 "$work/display")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$display" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
games=()
if ! printf '%s\n' "$@" | grep -qx -- --game; then
  # The demo without its MIDI line, beside the demo's media.
  mkdir -p "$work/quiet"
  ln -s "$root/demo/media" "$work/quiet/media"
  "$build/tools/talewright-tool" decode "$root/demo/demo.mud" - | grep -av '^MIDI=' |
    "$build/tools/talewright-tool" encode - "$work/quiet/demo-quiet.mud"
  games=(--game "demo=$root/demo/demo.mud" --game "no-music=$work/quiet/demo-quiet.mud")
fi
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), nice $nice_level"
nice -n "$nice_level" "$build/bench/startup_bench" "${games[@]}" "$@"
