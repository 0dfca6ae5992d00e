#!/usr/bin/env bash
# Checks a Windows plug-in binary: a 64-bit DLL that exports exactly the given entry points and
# imports no DLL that a Windows machine lacks (the MinGW runtime, or image and zip libraries that
# must be linked in statically).
#
#   check-exports.sh <objdump> <binary> <export>...
set -euo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 <objdump> <binary> <export>..." >&2
    exit 2
fi

objdump=$1
binary=$2
shift 2

headers=$("$objdump" -p "$binary")
failed=0

if ! grep -q "file format pei-x86-64" <<<"$headers"; then
    echo "FAIL: $binary is not a 64-bit Windows binary" >&2
    failed=1
fi

if ! grep -Eq "^[[:space:]]+DLL$" <<<"$headers"; then
    echo "FAIL: $binary is not a DLL" >&2
    failed=1
fi

# The names listed in the export directory's name table.
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { inTable = 1; next }
               inTable && /^[[:space:]]*$/ { inTable = 0 }
               inTable { print $NF }' <<<"$headers" | sort)
expected=$(printf '%s\n' "$@" | sort)

if [ "$exports" != "$expected" ]; then
    echo "FAIL: $binary exports:" $exports "-- expected exactly:" $expected >&2
    failed=1
fi

imports=$(awk '/DLL Name:/ { print $3 }' <<<"$headers")

if [ -z "$imports" ]; then
    echo "FAIL: no import table found in $binary" >&2
    failed=1
fi

for dll in $imports; do
    case "${dll,,}" in
        libstdc++*.dll | libgcc_s*.dll | libwinpthread*.dll | lib*.dll | zlib*.dll)
            echo "FAIL: $binary imports $dll, which a Windows machine does not have" >&2
            failed=1
            ;;
    esac
done

if [ $failed -eq 0 ]; then
    echo "OK: $binary exports" $exports "and imports only" $imports
fi

exit $failed
