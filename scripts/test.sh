#!/usr/bin/env bash
# Builds and runs every test: the Release build (unit, fuzz and host-level tests, benchmarks
# built), then the unit tests and fuzz targets under AddressSanitizer + UndefinedBehaviorSanitizer,
# then the concurrency tests under ThreadSanitizer, then the 64-bit Windows cross build (its
# exports, and the host-level test under Wine), then the plug-in validators on the Release build's
# plug-ins. Each stage prints its wall time at its end.
#
# Environment:
#   CANTRELLE_VALIDATORS  folder holding pluginval and Steinberg's validator (.ci/run sets it);
#                         unset, the validator stage says so and is skipped
#
# ccache is used when it is installed (scripts/install-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
mkdir -p logs

if command -v ccache >/dev/null; then
    # CMake takes these as the default launchers of every build it configures, the cross build's
    # included. Depend mode finds a file's headers in the compiler's own dependency output instead
    # of running the preprocessor once more, so that a run with an empty cache costs no more than
    # one without ccache; JUCE's files that use __DATE__ or __TIME__ are cached all the same.
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_DEPEND=true CCACHE_SLOPPINESS=time_macros
    # Paths inside the clone are hashed relative to it, so that clones in other folders (CI's, a
    # developer's) share what either compiled.
    export CCACHE_BASEDIR=$PWD
fi

# Builds quietly (JUCE's own sources warn a lot); the log's end is shown when a build fails.
build() {
    local dir=$1; shift
    if ! cmake --build "$dir" -j "$jobs" "$@" > "logs/$(basename "$dir").log" 2>&1; then
        tail -n 80 "logs/$(basename "$dir").log"
        echo "build of $dir failed; the whole log is logs/$(basename "$dir").log"
        return 1
    fi
}

stage_name=""
stage_start=0
stage() {
    stage_name=$1
    stage_start=$SECONDS
    echo "== $stage_name"
}
stage_done() {
    local s=$((SECONDS - stage_start))
    printf '== %s: %d min %02d s\n' "$stage_name" $((s / 60)) $((s % 60))
}

stage "Release build: every test"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release
build build-test
ctest --test-dir build-test --output-on-failure -j "$jobs"
stage_done

# The sanitizer builds compile our code at -O1: quicker to build, and still quick enough to run
# (JUCE's modules and the test code unoptimised, see the CMake files). They build only what their
# stage runs, and take the build-time generators from the Release build.
sanitizer_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG"
                 -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCANTRELLE_BUILD_PLUGINS=OFF -DCANTRELLE_BUILD_BENCHMARKS=OFF
                 -DCANTRELLE_NATIVE_BUILD_DIR="$PWD/build-test")

stage "AddressSanitizer + UndefinedBehaviorSanitizer: unit tests and fuzz targets"
cmake -S . -B build-asan -G Ninja "${sanitizer_flags[@]}" -DCANTRELLE_SANITIZE=address,undefined
build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -L "unit|fuzz"
stage_done

stage "ThreadSanitizer: concurrency tests"
cmake -S . -B build-tsan -G Ninja "${sanitizer_flags[@]}" -DCANTRELLE_SANITIZE=thread
build build-tsan --target cantrelle_concurrency_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/support/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -L concurrency
stage_done

stage "64-bit Windows: cross build, exports, host-level test under Wine"
# The Release build above supplies the build-time generators that the cross build runs.
CANTRELLE_NATIVE_BUILD_DIR=build-test scripts/build-windows.sh
build build-win64
ctest --test-dir build-win64 --output-on-failure
stage_done

stage "Plug-in validators"
validators_status=0
if [ -z "${CANTRELLE_VALIDATORS:-}" ]; then
    echo "skipped: CANTRELLE_VALIDATORS is not set (the folder with pluginval and Steinberg's validator;"
    echo "         .ci/run sets it to ../shared/tools/validators)"
else
    scripts/validate-plugins.sh "$CANTRELLE_VALIDATORS" build-test/plugin/Cantrelle_artefacts/Release || validators_status=$?
fi
stage_done
exit $validators_status
