#!/usr/bin/env bash
# Coverage-guided fuzzing, for runs longer than the tests' quick bounded ones: builds the fuzz
# targets (tests/fuzz/*Fuzz.cpp) with clang's libFuzzer and AddressSanitizer in build-libfuzzer/
# and runs each for the given number of minutes.
#
#   scripts/fuzz-coverage.sh [minutes per target] [target ...]   (default: 5 minutes, every target)
#   FUZZ_PARALLEL=N runs N targets at a time (default 1); FUZZ_MAX_LEN caps the input size
#   (default 131072 bytes, enough for a bank-copy file).
#
# Each target grows its corpus in build-libfuzzer/corpus/<target>/, starting from
# tests/fuzz/seeds/<target>/ where that exists. An input that fails is kept in
# fuzz-findings/<target>/ (crash-*, timeout-*, oom-*, leak-*) beside the run's log; replay it with
# build-libfuzzer/tests/fuzz/<target> <file>, and the bounded driver of a normal build takes the
# same file as a seed (<target> --runs 0 --seeds <folder>). The script ends with status 1 when any
# target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-5}
[ $# -gt 0 ] && shift
targets=("$@")

if ! [[ "$minutes" =~ ^[1-9][0-9]*$ ]]; then
    echo "minutes per target: a whole number from 1 on (libFuzzer takes 0 as no limit)"
    exit 2
fi

if [ ${#targets[@]} -eq 0 ]; then
    for f in tests/fuzz/*Fuzz.cpp; do
        targets+=("$(basename "$f" .cpp)")
    done
fi

scripts/install-deps.sh

build=build-libfuzzer
findings=fuzz-findings
parallel=${FUZZ_PARALLEL:-1}
max_len=${FUZZ_MAX_LEN:-131072}
mkdir -p logs "$findings"

echo "== libFuzzer build in $build: ${targets[*]}"
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    -DCANTRELLE_SANITIZE=address,fuzzer-no-link -DCANTRELLE_LIBFUZZER=ON \
    -DCANTRELLE_BUILD_PLUGINS=OFF -DCANTRELLE_BUILD_HOST_TEST=OFF -DCANTRELLE_BUILD_BENCHMARKS=OFF \
    > logs/libfuzzer-configure.log

if ! cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" > logs/libfuzzer-build.log 2>&1; then
    tail -n 80 logs/libfuzzer-build.log
    echo "build failed; the whole log is logs/libfuzzer-build.log"
    exit 1
fi

# One target: its verdict is the last line of its summary file.
run_target() {
    local name=$1
    local corpus=$build/corpus/$name out=$findings/$name
    mkdir -p "$corpus" "$out"

    local dirs=("$corpus")
    [ -d "tests/fuzz/seeds/$name" ] && dirs+=("tests/fuzz/seeds/$name")

    # Inputs kept by earlier runs stay; this run's verdict counts only what it adds.
    touch "$out/.started"
    local status=0
    "$build/tests/fuzz/$name" -max_total_time=$((minutes * 60)) -max_len="$max_len" -timeout=60 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$out/" "${dirs[@]}" \
        > "$out/log.txt" 2>&1 || status=$?

    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/log.txt" | grep -o '[0-9]*$' || true)
    local kept
    kept=$(find "$out" -maxdepth 1 -type f -newer "$out/.started" ! -name log.txt | sort | tr '\n' ' ')

    if [ "$status" -eq 0 ] && [ -z "$kept" ]; then
        echo "$name: no failure in ${runs:-?} inputs ($(ls "$corpus" | wc -l) in the corpus)"
    else
        echo "$name: FAILED (status $status) after ${runs:-?} inputs; kept: ${kept:-none}; log: $out/log.txt"
    fi
}

echo "== $minutes minute(s) per target, $parallel at a time"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    run_target "$name" >> "$summary" &
done
wait

sort "$summary"
! grep -q FAILED "$summary"
