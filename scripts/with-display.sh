#!/usr/bin/env bash
# with-display.sh PROGRAM [ARGS...] — runs a Windows program under Wine on a
# display of its own: a private Xvfb server and a Wine prefix whose graphics
# driver is "x11" (the notification area, screenshots), so the main test
# prefix stays headless. Both are stopped afterwards. Exits 77 (a skip for
# ctest) when Xvfb cannot start.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${BRAVA_BUILD_ROOT:=$(cd "$here/.." && pwd)/build}"
export BRAVA_BUILD_ROOT
# ctest's environment points at the main prefix; this run has its own.
export WINEPREFIX="$BRAVA_BUILD_ROOT/wineprefix-x11"
export BRAVA_WINE_TMPDIR="$WINEPREFIX.tmp"
unset TMPDIR

skip() {
    echo "SKIP: $1"
    exit 77
}
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed"
# Xvfb picks a free display number itself and writes it to the descriptor.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
number="$(tr -dc '0-9' <"$display_file")"
rm -f "$display_file"
if [ -z "$number" ]; then
    kill "$xvfb_pid" 2>/dev/null
    skip "Xvfb could not be started, so there is no display to test on"
fi
export DISPLAY=":$number"

source "$here/wine-env.sh"
cleanup() {
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

"$here/wine-prefix.sh" --graphics x11 >/dev/null
"$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
"$WINE" wineboot </dev/null >/dev/null 2>&1
"$WINE" "$@"
