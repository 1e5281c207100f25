#!/usr/bin/env bash
# simcard.sh COMMAND... — the card tool (build/x86_64/sim/simcard.exe) on the
# card of the panel that scripts/run.sh starts: its prefix (build/run-prefix)
# and edition. Your shell's settings stay as they are.
#
#   scripts/simcard.sh list
#   scripts/simcard.sh set "Master Volume" 40000
#   scripts/simcard.sh aec 0
#
# The edition is the one of the panel kept running by "scripts/run.sh --keep",
# else BRAVA_SIMULATED_CARD, else the 5.1 card ("--card" before the command
# overrides all of them). With BRAVA_SIMCARD_PREFIX=tests it works on the
# tests' prefix (build/wineprefix) instead.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${BRAVA_BUILD_ROOT:=$(cd "$here/.." && pwd)/build}"
export BRAVA_BUILD_ROOT
tool="$BRAVA_BUILD_ROOT/x86_64/sim/simcard.exe"
if [ ! -f "$tool" ]; then
    echo "no $tool: build first (scripts/build.sh or scripts/run.sh)" >&2
    exit 2
fi

edition="${BRAVA_SIMULATED_CARD:-quintor}"
if [ "${BRAVA_SIMCARD_PREFIX:-run}" = tests ]; then
    export WINEPREFIX="$BRAVA_BUILD_ROOT/wineprefix"
else
    export WINEPREFIX="$BRAVA_BUILD_ROOT/run-prefix"
    session_file="$BRAVA_BUILD_ROOT/run-prefix.session"
    if [ -f "$session_file" ]; then
        # The kept panel's edition and display (the prefix draws through X11).
        DISPLAY="" caption="" shots="" BRAVA_XVFB_PID=""
        source "$session_file"
        export DISPLAY
    fi
fi
export BRAVA_WINE_TMPDIR="$WINEPREFIX.tmp"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "no Wine prefix $WINEPREFIX yet: run scripts/run.sh (or scripts/test.sh) first" >&2
    exit 2
fi
source "$here/wine-env.sh"
export BRAVA_SIMULATED_CARD="$edition"
status=0
"$WINE" "$tool" "$@" </dev/null | tr -d '\r' || status=$?
exit "$status"
