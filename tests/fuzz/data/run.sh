#!/usr/bin/env bash
# Fuzzes the filter parser and the packet decoder with libFuzzer (clang) for a bounded time.
# Usage: tests/fuzz/data/run.sh [seconds per target, default 60]. Crashes land in
# tests/fuzz/data/crashes/; keep each one as a case in tests/unit/data/tst_data_fuzz.cpp.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
out="${VARIZO_FUZZ_DIR:-/tmp/varizo-fuzz-data}"
secs="${1:-60}"
mkdir -p "$out" "$here/crashes"
qt="$(pkg-config --cflags --libs Qt6Core)"
srcs=("$root"/platform/data/*.cpp "$root"/lib/Variant.cpp "$root"/lib/VariantJson.cpp "$root"/lib/Currency.cpp
      "$root"/lib/DateTime.cpp "$root"/lib/FormatSettings.cpp)
for target in filter packet; do
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I"$root/platform/data" -I"$root/lib" \
    "$here/fuzz_$target.cpp" "${srcs[@]}" $qt -o "$out/fuzz_$target"
  mkdir -p "$out/corpus_$target"
  cp -n "$here"/seeds_$target/* "$out/corpus_$target/" 2>/dev/null || true
  "$out/fuzz_$target" -max_total_time="$secs" -artifact_prefix="$here/crashes/$target-" "$out/corpus_$target"
done
