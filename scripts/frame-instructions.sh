#!/usr/bin/env bash
# Instructions per drawn frame of the first level (Mesa's software renderer
# in this thread), counted by callgrind: repeatable on a busy machine, where
# frame times are not. Compare two builds or two parts side by side.
#
#   scripts/frame-instructions.sh [BUILD_DIR] [framecost options...]
#   e.g. scripts/frame-instructions.sh build --part no-shadows --frames 4
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
shift || true
tool="$build/tools/framecost/framecost"
[ -x "$tool" ] || { echo "no framecost at $tool (build it first)" >&2; exit 1; }
frames=10
args=("$@")
for ((i = 0; i < ${#args[@]}; ++i)); do [ "${args[i]}" = --frames ] && frames="${args[i + 1]}"; done
out="$(mktemp /tmp/bw-callgrind-XXXXXX)"
trap 'rm -f "$out"' EXIT
env -u DISPLAY LP_NUM_THREADS=0 ALSOFT_DRIVERS=null valgrind --tool=callgrind --smc-check=all-non-file \
  --collect-atstart=no "--toggle-collect=*DrawFrames*" --callgrind-out-file="$out" "$tool" "$@" 2>&1 |
  grep -E "^frames|Collected" || true
total="$(grep -E '^summary:|^totals:' "$out" | head -1 | awk '{print $2}')"
echo "instructions per frame: $((total / frames))"
