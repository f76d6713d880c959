#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on the whole game) into build-fuzz/, and runs each
# for a while from its seed corpus. Prints one line per target and exits
# non-zero when any of them found a crash, a leak, undefined behaviour or a
# hang; the input that did it is kept in build-fuzz/findings/<target>/.
#
#   scripts/fuzz.sh [SECONDS_EACH] [TARGET...]     (default 30 s, every target)
#
# A finding is reproduced with: build-fuzz/tests/fuzz/fuzz_<target> FILE
# New inputs the fuzzer finds go to build-fuzz/corpus/<target>/, not to the
# source tree; copy the ones worth keeping into tests/fuzz/<target>/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
seconds="${1:-30}"
shift || true
build="${BW_FUZZ_BUILD:-$here/build-fuzz}"

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/deps.sh installs it)" >&2; exit 1; }
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBW_FUZZ=ON -DBW_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target bw_fuzzers

targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in "$build"/tests/fuzz/fuzz_*; do targets+=("${f##*/fuzz_}"); done
fi

export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
unset DISPLAY
# The sanitizers stop at the first report, so libFuzzer keeps the input.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=0
for t in "${targets[@]}"; do
  exe="$build/tests/fuzz/fuzz_$t"
  [ -x "$exe" ] || { echo "$t: no such fuzz target" >&2; failed=1; continue; }
  corpus="$build/corpus/$t" findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz-$t.log"
  set +e
  "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
    -dict="$here/tests/fuzz/json.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" "$here/tests/fuzz/$t" >"$log" 2>&1
  rc=$?
  set -e
  runs="$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')"
  if ((rc == 0)); then
    echo "$t: ${seconds} s, $runs inputs, corpus $(ls "$corpus" | wc -l) files, no finding"
  else
    failed=1
    what="$(grep -m1 -oE 'ERROR: [A-Za-z]+Sanitizer: [a-z-]+|runtime error: .*|ERROR: libFuzzer: [a-z-]+' "$log" || echo "exit $rc")"
    echo "$t: FINDING after $runs inputs: $what"
    echo "  input: $(ls -t "$findings" | head -1 | sed "s|^|$findings/|"); log: $log"
  fi
done
exit "$failed"
