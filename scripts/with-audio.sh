#!/usr/bin/env bash
# with-audio.sh PROGRAM [ARGS...] — runs a Windows program under Wine with sound:
# a private PulseAudio server (pulse-session.sh) and a Wine prefix of its own
# whose audio driver is "pulse", so the main test prefix stays silent. Both are
# stopped afterwards. Exits 77 (a skip for ctest) when PulseAudio cannot start.
#   with-audio.sh --prepare   only makes its prefix (scripts/test.sh, before the tests)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${BRAVA_BUILD_ROOT:=$(cd "$here/.." && pwd)/build}"
export BRAVA_BUILD_ROOT
# ctest's environment points at the main prefix; this run has its own.
export WINEPREFIX="$BRAVA_BUILD_ROOT/wineprefix-audio"
export BRAVA_WINE_TMPDIR="$WINEPREFIX.tmp"
unset TMPDIR
settings=(--audio pulse --once)
if [ "${1:-}" = --prepare ]; then
    exec "$here/wine-prefix.sh" "${settings[@]}" >/dev/null
fi

if ! "$here/pulse-session.sh" start; then
    echo "SKIP: PulseAudio could not be started, so there is no sound device to test against"
    exit 77
fi
source "$here/wine-env.sh"
export "$("$here/pulse-session.sh" env)"
cleanup() {
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    "$here/pulse-session.sh" stop
}
trap cleanup EXIT

"$here/wine-prefix.sh" "${settings[@]}"
"$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
"$WINE" wineboot </dev/null >/dev/null 2>&1
"$WINE" "$@"
