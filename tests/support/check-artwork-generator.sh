#!/usr/bin/env bash
# Runs an artwork generator into a fresh folder and compares every picture it draws, byte for
# byte, with those of a reference folder (the artwork that the build compiled in). Fails when the
# generator fails (a sanitizer that halts on an error makes it fail) or draws anything else.
#
#   check-artwork-generator.sh <generator> <reference folder>
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <generator> <reference folder>" >&2
    exit 2
fi

generator=$1
reference=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/cantrelle-artwork.XXXXXX")
trap 'rm -rf "$out"' EXIT

"$generator" "$out"

failed=0
count=0

for picture in "$reference"/*.png; do
    [ -e "$picture" ] || break
    count=$((count + 1))
    name=$(basename "$picture")

    if ! cmp -s "$picture" "$out/$name"; then
        echo "FAIL: $name differs from $picture" >&2
        failed=1
    fi
done

if [ $count -eq 0 ]; then
    echo "FAIL: no pictures in $reference" >&2
    exit 1
fi

if [ "$(find "$out" -name '*.png' | wc -l)" -ne $count ]; then
    echo "FAIL: the generator drew another number of pictures than $count" >&2
    failed=1
fi

[ $failed -eq 0 ] && echo "OK: $count pictures, each the same as in $reference"
exit $failed
