#!/usr/bin/env bash
# Builds and runs every test: the Release build (unit, fuzz and host-level tests, benchmarks
# built), then the unit tests and fuzz targets under AddressSanitizer + UndefinedBehaviorSanitizer,
# then the concurrency tests under ThreadSanitizer, then the 64-bit Windows cross build (its
# exports, and the host-level test under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

echo "== Release build: every test"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: unit tests and fuzz targets"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANTRELLE_SANITIZE=address,undefined \
      -DCANTRELLE_BUILD_PLUGINS=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -L "unit|fuzz"

echo "== ThreadSanitizer: concurrency tests"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANTRELLE_SANITIZE=thread \
      -DCANTRELLE_BUILD_PLUGINS=OFF
cmake --build build-tsan -j "$jobs" --target cantrelle_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/support/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -L concurrency

echo "== 64-bit Windows: cross build, exports, host-level test under Wine"
# The Release build above supplies the build-time generators that the cross build runs.
CANTRELLE_NATIVE_BUILD_DIR=build-test scripts/build-windows.sh
cmake --build build-win64 -j "$jobs"
ctest --test-dir build-win64 --output-on-failure
