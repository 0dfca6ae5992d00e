#!/usr/bin/env bash
# Builds and runs every test: the Release build (unit, fuzz and host-level tests, benchmarks
# built), then the unit tests and fuzz targets under AddressSanitizer + UndefinedBehaviorSanitizer,
# then the concurrency tests under ThreadSanitizer, then the 64-bit Windows cross build (its
# exports, and the host-level test under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
mkdir -p logs

# Builds quietly (JUCE's own sources warn a lot); the log's end is shown when a build fails.
build() {
    local dir=$1; shift
    if ! cmake --build "$dir" -j "$jobs" "$@" > "logs/$(basename "$dir").log" 2>&1; then
        tail -n 80 "logs/$(basename "$dir").log"
        echo "build of $dir failed; the whole log is logs/$(basename "$dir").log"
        return 1
    fi
}

echo "== Release build: every test"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release
build build-test
ctest --test-dir build-test --output-on-failure

# The sanitizer builds compile at -O1: quicker to build, and still quick enough to run.
sanitizer_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG"
                 -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCANTRELLE_BUILD_PLUGINS=OFF -DCANTRELLE_BUILD_BENCHMARKS=OFF)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: unit tests and fuzz targets"
cmake -S . -B build-asan -G Ninja "${sanitizer_flags[@]}" -DCANTRELLE_SANITIZE=address,undefined
build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -L "unit|fuzz"

echo "== ThreadSanitizer: concurrency tests"
cmake -S . -B build-tsan -G Ninja "${sanitizer_flags[@]}" -DCANTRELLE_SANITIZE=thread
build build-tsan --target cantrelle_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/support/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -L concurrency

echo "== 64-bit Windows: cross build, exports, host-level test under Wine"
# The Release build above supplies the build-time generators that the cross build runs.
CANTRELLE_NATIVE_BUILD_DIR=build-test scripts/build-windows.sh
build build-win64
ctest --test-dir build-win64 --output-on-failure
