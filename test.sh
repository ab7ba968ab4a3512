#!/usr/bin/env bash
# The test command: installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every suite (unit, integration, screens, e2e).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps

BUILD_DIR="${VARIZO_TEST_BUILD_DIR:-build-test}"
JOBS="$(nproc)"

cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DVARIZO_SANITIZE=ON \
  -DVARIZO_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$JOBS"

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"
