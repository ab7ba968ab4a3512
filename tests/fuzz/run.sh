#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (this folder's CMakeLists.txt, a project of its own)
# into OUT and runs each for a bounded time, as many at once as there are cores.
# Usage: tests/fuzz/run.sh OUT [target...]   (VARIZO_FUZZ_SECONDS: seconds per target, default 25)
# Each target's corpus grows in OUT/corpus/<target>, seeded from tests/fuzz/corpus/<target>. An input that
# breaks a target is kept in OUT/crashes/; it becomes a case in the unit test suite of the code it broke.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:?usage: run.sh OUT [target...]}"
shift
secs="${VARIZO_FUZZ_SECONDS:-25}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(filter packet settings barcode_cycle barcode_item request)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found; scripts/install-deps installs it (packages clang and libclang-rt-dev)" >&2
  exit 1
fi
mkdir -p "$out/logs" "$out/crashes"
start=$SECONDS
if ! { cmake -S "$here" -B "$out/build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None &&
       cmake --build "$out/build" -j "$(nproc)"; } >"$out/logs/build.log" 2>&1; then
  tail -n 40 "$out/logs/build.log" >&2
  echo "fuzz: the clang build failed (full log: $out/logs/build.log); is libclang-rt-dev (libFuzzer) installed?" >&2
  exit 1
fi
echo "fuzz: built in $((SECONDS - start)) s; ${secs} s per target"

export TZ=UTC ASAN_OPTIONS="detect_odr_violation=0:${ASAN_OPTIONS:-}"
# The settings target writes (and syncs) a file per input: on tmpfs a sync costs nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
run_one() {
  local t="$1" dict=()
  mkdir -p "$out/corpus/$t"
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  "$out/build/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" "$here/corpus/$t" >"$out/logs/$t.log" 2>&1
}

declare -A pid_of
failed=0
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$t" &
  pid_of[$t]=$!
  running=$((running + 1))
done
for t in "${targets[@]}"; do
  status=0
  wait "${pid_of[$t]}" || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log" | tail -n 1)"
  corpus="$(find "$out/corpus/$t" -type f | wc -l)"
  if [ "$status" -eq 0 ]; then
    echo "fuzz $t: executions=${runs:-0} corpus=$corpus ok"
  else
    failed=1
    echo "fuzz $t: executions=${runs:-0} FAILED (exit $status)"
    grep -E "ERROR|fuzz:|SUMMARY|Test unit written|^    #[0-9]+ " "$out/logs/$t.log" | head -n 40 >&2 || tail -n 40 "$out/logs/$t.log" >&2
  fi
done
echo "fuzz: finished in $((SECONDS - start)) s"
exit "$failed"
