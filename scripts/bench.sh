#!/usr/bin/env bash
# The budget command: builds the game and its benchmarks in release mode
# (build-release/), starts one Xvfb, and prints one line per budget of the
# design, `name: measured (budget) ok` or `... OVER`, each a median of RUNS
# runs with the machine's load beside it. Where X-Moto is installed it is
# measured in the same run under the same X server, round for round with the
# game, and its figures are the budgets that name it; otherwise the figures
# it gave on this machine before stand in. Exit status 1 when a budget is over.
#
#   scripts/bench.sh [RUNS]      (default 5; needs Xvfb and python3)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
build="${BW_RELEASE_BUILD:-$here/build-release}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBW_BUILD_TESTS=ON -DBW_BUILD_BENCH=ON >/dev/null
# The soak test program measures the memory of 200 level runs.
cmake --build "$build" -j "$(nproc)" --target brindlewisp bw_bench test_soak >/dev/null

work="$(mktemp -d /tmp/bw-bench-XXXXXX)"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfbPid=$!
trap 'kill "$xvfbPid" 2>/dev/null; wait "$xvfbPid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$(head -n1 "$work/display")" SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
python3 "$here/scripts/bench_budgets.py" "$build" "$runs" "$work"
