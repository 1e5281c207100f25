#!/usr/bin/env bash
# with-prefix.sh NAME PROGRAM [ARGS...] — runs a Windows program under Wine in a
# headless prefix of its own (build/wineprefix-NAME), and so on a wineserver of
# its own. All Wine programs of one prefix queue at its single-threaded server:
# a program that keeps the server busy for many seconds (the fuzz programs) runs
# here, on the machine's other core, instead of slowing every other test.
#   with-prefix.sh NAME --prepare   only makes the prefix (scripts/test.sh, before the tests)
#   with-prefix.sh NAME --start     warms its server and desktop for a run of tests
#   with-prefix.sh NAME --stop      ends them
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if (($# < 2)); then
    echo "usage: $0 NAME --prepare|--start|--stop|PROGRAM [ARGS...]" >&2
    exit 2
fi
name=$1
shift
: "${BRAVA_BUILD_ROOT:=$(cd "$here/.." && pwd)/build}"
export BRAVA_BUILD_ROOT
# ctest's environment points at the main prefix; this run has its own.
export WINEPREFIX="$BRAVA_BUILD_ROOT/wineprefix-$name"
export BRAVA_WINE_TMPDIR="$WINEPREFIX.tmp"
unset TMPDIR
case "$1" in
    --prepare) exec "$here/wine-prefix.sh" --once >/dev/null ;;
    --start)
        "$here/wine-prefix.sh" --once >/dev/null
        exec "$here/wine-session.sh" start ;;
    --stop) exec "$here/wine-session.sh" stop ;;
esac
source "$here/wine-env.sh"
exec "$WINE" "$@"
