#!/usr/bin/env bash
# Runs a Windows program under Debian's wine64, in a fresh Wine prefix and HOME of its own that are
# deleted afterwards (so the program's application data never touches the real user's folders),
# on a virtual X display of its own (with-display.sh). Arguments that are absolute Unix paths are handed
# to the program as Windows paths on Wine's Z: drive.
#
#   wine-run.sh <program.exe> [arguments...]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <program.exe> [arguments...]" >&2
    exit 2
fi

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

work=$(mktemp -d "${TMPDIR:-/tmp}/cantrelle-wine.XXXXXX")
export WINEPREFIX=$work/prefix
export HOME=$work/home
export WINEARCH=win64
export WINEDEBUG=-all
# No downloads of Wine's .NET and HTML engines when the prefix is created.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"

cleanup()
{
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

program=$1
shift

args=()
for arg in "$@"; do
    if [[ $arg == /* ]]; then
        arg="Z:${arg//\//\\}"
    fi
    args+=("$arg")
done

support=$(cd "$(dirname "$0")/../support" && pwd)
status=0
"$support/with-display.sh" "$wine" "$program" "${args[@]}" || status=$?
exit $status
