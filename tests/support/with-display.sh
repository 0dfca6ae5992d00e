#!/usr/bin/env bash
# Runs a command on an X display of its own: a virtual one from Xvfb, started for it and stopped
# after it. Xvfb picks a free display number itself and says which (-displayfd), so that any
# number of these can start at once (xvfb-run -a picks one by looking first, and two started
# together could take the same). The tests type keys and move windows: they never share a display,
# not even the developer's own.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/cantrelle-display.XXXXXX")
server=""

cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!

# Xvfb writes the number once it takes connections; nothing, when it could not start.
number=""
read -r number <"$work/display" || true

if [ -z "$number" ]; then
    echo "with-display.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

status=0
DISPLAY=":$number" "$@" || status=$?
exit $status
