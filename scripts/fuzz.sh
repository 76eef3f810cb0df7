#!/usr/bin/env bash
# Runs every fuzz target for a fixed number of inputs from a fixed seed, so a run explores the
# same inputs on any machine (a slow one stops at the time limit, after a part of them),
# starting from the inputs kept in tests/fuzz/regressions/<target>/. An input that breaks a target is written into that
# directory, where the regression test in `make test` replays it, and the run fails.
#   scripts/fuzz.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
targets=(key_decoder record_open drive_map dos_path)
# About 30 s of each on a loaded 15-core machine.
declare -A runs=([key_decoder]=1000000 [record_open]=100000 [drive_map]=500000 [dos_path]=18000)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
  local t=$1 kept="$root/tests/fuzz/regressions/$1"
  mkdir -p "$work/$t/corpus" "$work/$t/tmp" "$kept"
  # New corpus entries go to the first directory, the scratch one; the kept inputs are
  # only read. The fuzzers' own temporary files stay in the scratch directory too.
  TMPDIR="$work/$t/tmp" "$build/tests/fuzz/fuzz_$t" -seed=1 -runs="${runs[$t]}" \
    -max_total_time="$((2 * seconds))" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$kept/" \
    "$work/$t/corpus" "$kept" >"$work/$t.log" 2>&1
}

for t in "${targets[@]}"; do
  if [ ! -x "$build/tests/fuzz/fuzz_$t" ]; then
    echo "fuzz: $build/tests/fuzz/fuzz_$t is missing (configure with -DKR_FUZZ=ON)" >&2
    exit 1
  fi
done

declare -A pid
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
  pid[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pid[$t]}"; then
    echo "fuzz $t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" |
      grep -o '[0-9]*$') runs, nothing found"
  else
    failed=1
    echo "fuzz $t: FAILED; its log:" >&2
    tail -n 60 "$work/$t.log" >&2
    echo "The input is kept in tests/fuzz/regressions/$t/ (see 'Test unit written to' above):" >&2
    echo "commit it with the fix; kr_tests replays it." >&2
  fi
done
exit "$failed"
