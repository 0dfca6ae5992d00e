#!/usr/bin/env bash
# Checks that the built plug-ins carry the help page where they look for it: in the VST3 bundle's
# Contents/Resources (the binary lies in Contents/<platform folder>) and next to the VST 2 plug-in,
# each a copy of the page in the source tree.
#
#   check-help-page.sh <page> <VST3 binary> <VST 2 binary>
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 <page> <VST3 binary> <VST 2 binary>" >&2
    exit 2
fi

page=$1
name=$(basename "$page")
failed=0

for installed in "$(dirname "$2")/../Resources/$name" "$(dirname "$3")/$name"; do
    if cmp -s "$page" "$installed"; then
        echo "OK: $installed"
    else
        echo "FAIL: $installed is missing or differs from $page" >&2
        failed=1
    fi
done

exit $failed
