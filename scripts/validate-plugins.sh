#!/usr/bin/env bash
# Runs the standard plug-in validators on built plug-ins:
#   - pluginval at strictness 10 on Cantrelle.vst3 and on the VST 2 Cantrelle.so, each once in its
#     own order and once with --repeat 5 --randomise (the seed is printed: replay a failing order
#     with --random-seed <seed>);
#   - Steinberg's validator, extensive suite (-e), on Cantrelle.vst3. Its one accepted failure is
#     "has no title" of the parameters whose host name is empty on purpose; the validator stops its
#     parameter scan there, so nothing else may fail.
# The pluginval runs spend most of their time waiting, so they run side by side, each with a
# virtual display and a HOME of its own. Each validator's time is printed. Any pluginval run that
# fails fails the stage.
#
#   validate-plugins.sh <folder with pluginval and validator> <artefacts folder>
#
# where the artefacts folder holds VST3/Cantrelle.vst3 and VST/Cantrelle.so (a Release build's
# plugin/Cantrelle_artefacts/Release).
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <validators folder> <artefacts folder>" >&2
    exit 2
fi

tools=$(cd "$1" && pwd)
artefacts=$(cd "$2" && pwd)
vst3=$artefacts/VST3/Cantrelle.vst3
vst2=$artefacts/VST/Cantrelle.so

for f in "$tools/pluginval" "$tools/validator"; do
    if [ ! -x "$f" ]; then
        echo "FAIL: $f is missing or not executable" >&2
        exit 1
    fi
done
for f in "$vst3" "$vst2"; do
    if [ ! -e "$f" ]; then
        echo "FAIL: $f has not been built" >&2
        exit 1
    fi
done

logs=$PWD/logs/validators
rm -rf "$logs"
mkdir -p "$logs"
work=$(mktemp -d "${TMPDIR:-/tmp}/cantrelle-validators.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs one pluginval: <name> <display number> <plug-in> <pluginval options...>. Writes
# <name>.log, and <name>.result holding the exit code and the seconds taken.
run_pluginval() {
    local name=$1 display=$2 plugin=$3
    shift 3
    local home=$work/$name start=$SECONDS status=0
    mkdir -p "$home"
    HOME=$home xvfb-run -a -n "$display" -s "-screen 0 1600x1000x24 -nolisten tcp" \
        "$tools/pluginval" --strictness-level 10 "$@" --validate "$plugin" > "$logs/$name.log" 2>&1 || status=$?
    echo "$status $((SECONDS - start))" > "$logs/$name.result"
}

seed_of() {
    grep -m1 -o 'Random seed: 0x[0-9a-fA-F]*' "$logs/$1.log" | sed 's/Random seed: //' || true
}

run_pluginval vst3 101 "$vst3" &
run_pluginval vst3-random 111 "$vst3" --repeat 5 --randomise &
run_pluginval vst2 121 "$vst2" &
run_pluginval vst2-random 131 "$vst2" --repeat 5 --randomise &

# Steinberg's validator meanwhile.
start=$SECONDS
status=0
mkdir -p "$work/validator"
HOME=$work/validator "$tools/validator" -e "$vst3" > "$logs/validator.log" 2>&1 || status=$?
validator_seconds=$((SECONDS - start))
wait

failed=0

report_pluginval() {
    local name=$1 status seconds seed
    read -r status seconds < "$logs/$name.result"
    seed=$(seed_of "$name")

    if [ "$status" -eq 0 ]; then
        echo "pluginval $name: passed in $seconds s (seed ${seed:-not printed})"
        return 0
    fi

    echo "pluginval $name: FAILED in $seconds s (seed ${seed:-not printed}; replay with --random-seed ${seed:-<seed>})"
    grep -E '^!!!|FAILED|\*\*\*|Assertion|terminate' "$logs/$name.log" | head -n 20 || true
    echo "   whole log: logs/validators/$name.log"
    return 1
}

for name in vst3 vst3-random vst2 vst2-random; do
    report_pluginval "$name" || failed=1
done

# The validator's verdict: every failed test must be the parameter scan, failing only for
# parameters without a title.
verdict=$(awk '
    /^\[[^]]*\]$/ && $0 != "[Succeeded]" && $0 != "[XXXXXXX Failed]" { section = $0 }
    /^\[XXXXXXX Failed\]$/ { failedTests++; if (section != "[Scan Parameters]") other = other " " section }
    /^ERROR:/ && $0 !~ /^ERROR: =>Parameter [0-9]+ \(id=[0-9]+\): has no title!!!$/ { other = other " (" $0 ")" }
    /^Result: [0-9]+ tests passed, [0-9]+ tests failed$/ { reported = $5; result = $0 }
    END {
        if (result == "") print "no result line"
        else if (reported != failedTests) print "reports " reported " failed tests, shows " failedTests
        else if (other != "") print "failed:" other
        else print "ok " result
    }' "$logs/validator.log")

if [[ $verdict == ok* ]]; then
    echo "validator -e: passed in $validator_seconds s (${verdict#ok }; the failures are parameters without a title, empty on purpose)"
else
    failed=1
    echo "validator -e: FAILED in $validator_seconds s (exit code $status): $verdict"
    grep -E '^ERROR|Failed\]|^Result' "$logs/validator.log" | head -n 40 || true
    echo "whole log: logs/validators/validator.log"
fi

exit $failed
