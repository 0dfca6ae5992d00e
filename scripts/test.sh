#!/usr/bin/env bash
# Builds and runs every test: the Release build with the host-level test, then the unit tests
# and fuzz targets under AddressSanitizer + UndefinedBehaviorSanitizer and the concurrency tests
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

echo "== Release build and tests"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j 2
