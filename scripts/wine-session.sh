#!/usr/bin/env bash
# wine-session.sh start|stop — a warm wineserver for a test run. Without it the
# first test starts Wine's background services, which inherit the test runner's
# output pipe and hold it open until the test times out.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/wine-env.sh"
case "${1:-}" in
    start)
        [ -f "$WINEPREFIX/system.reg" ] || "$here/wine-prefix.sh"
        "$here/sim-driver-file.sh"
        "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
        "$WINE" wineboot </dev/null >/dev/null 2>&1
        # The desktop, held for the session from a process that has none of
        # the test runner's output (tests/support/SessionDesktop.cpp).
        desktop="$BRAVA_BUILD_ROOT/x86_64/tests/support/session_desktop.exe"
        if [ -f "$desktop" ]; then
            ready="$TMPDIR/session-desktop.ready"
            rm -f "$ready"
            "$WINE" "$desktop" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 &
            for _ in $(seq 100); do
                [ -e "$ready" ] && break
                sleep 0.05
            done
        fi ;;
    stop)
        "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
        "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true ;;
    *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
