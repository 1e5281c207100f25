#!/usr/bin/env bash
# The main job: builds both targets and starts the control panel on the
# simulated card (BRAVA_SIMULATED_CARD: quintor, the default, brava or legacy)
# under Wine's X11 driver, in a Wine prefix of its own (build/run-prefix).
# Arguments go to the program ("/minimize", "/bgbmp picture.bmp /bgop 40", a
# preset file). BRAVA_TRAY_ICON=0 starts it without the tray icon.
#
# With a display the panel runs until it is closed. Without one, Xvfb stands
# in: every page and the tray menu are saved as PNGs, then the panel is ended
# through its tray menu's Exit.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/install-deps.sh"
"$here/build.sh"
source "$here/display.sh"
brava_x11_prefix run

x64="$BRAVA_BUILD_ROOT/x86_64"
panel="$x64/app/bravapanel.exe"
pilot="$x64/tools/panelpilot.exe"
export BRAVA_SIMULATED_CARD="${BRAVA_SIMULATED_CARD:-quintor}"
edition="${BRAVA_SIMULATED_CARD,,}"
case "$edition" in
    quintor) caption="Quintor 5.1+" autostart=QUINTOR ;;
    brava) caption="Vox Brava 1024" autostart=Brava ;;
    *) caption="" autostart="" ;;  # the legacy card: the program finds no card of its own
esac

# The tray icon and its menu are there when the edition's autostart value
# exists, as the "Show Taskbar Icon" box leaves it; on by default.
run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
if [ -n "$autostart" ]; then
    if [ "${BRAVA_TRAY_ICON:-1}" != 0 ]; then
        "$WINE" reg add "$run_key" /v "$autostart" /t REG_SZ \
            /d "C:\\windows\\system32\\$autostart.exe /minimize" /f </dev/null >/dev/null 2>&1
    else
        "$WINE" reg delete "$run_key" /v "$autostart" /f </dev/null >/dev/null 2>&1 || true
    fi
fi

headless=0
[ -n "${DISPLAY:-}" ] || headless=1
brava_need_display
finish() {
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    brava_release_display
}
trap finish EXIT

echo "starting bravapanel.exe on the simulated card \"$edition\" (prefix $WINEPREFIX, display $DISPLAY)"
if ((!headless)); then
    status=0
    "$WINE" "$panel" "$@" || status=$?
    echo "bravapanel.exe ended with exit code $status"
    exit "$status"
fi

shots="$BRAVA_BUILD_ROOT/screenshots/$edition"
rm -rf "$shots"
mkdir -p "$shots"
"$WINE" "$panel" "$@" &
panel_pid=$!

shown=0
if [ -n "$caption" ]; then
    for ((waited = 0; waited < 30; waited++)); do
        if "$WINE" "$pilot" wait "$caption" 1; then shown=1; break; fi
        kill -0 "$panel_pid" 2>/dev/null || break
    done
fi
if ((!shown)); then
    # No main window: say what the screen shows (a message box, or nothing)
    # and end the program if it is still there.
    brava_screen_shot "$shots/screen.png" || true
    ended_by_us=0
    if kill -0 "$panel_pid" 2>/dev/null; then
        sleep 2
        brava_screen_shot "$shots/screen.png" || true
        kill "$panel_pid" 2>/dev/null || true
        ended_by_us=1
    fi
    status=0
    wait "$panel_pid" || status=$?
    if ((ended_by_us)); then
        echo "bravapanel.exe showed no control panel window (a message box, or nothing); the run command ended it."
    else
        echo "bravapanel.exe ended by itself (exit code $status) without showing a control panel window."
    fi
    echo "What the screen showed: $shots/screen.png"
    exit 1
fi

# Started hidden in the tray ("/minimize"): the start as it is, then shown.
# The pilot's wait returned once the panel had painted; a moment more for
# the X server.
sleep 0.3
brava_screen_shot "$shots/start.png"
"$WINE" "$pilot" show "$caption" || true
pages=$("$WINE" "$pilot" pages "$caption" | tr -d '\r')
for ((i = 0; i < pages; i++)); do
    "$WINE" "$pilot" page "$caption" "$i"
    sleep 0.5
    brava_window_shot "$caption" "$shots/page-$((i + 1)).png"
    # The 3D Settings page's other panel: the speaker test (its radio 1292),
    # then back to source positioning (1293).
    if "$WINE" "$pilot" click "$caption" 1292 2>/dev/null; then
        sleep 0.5
        brava_window_shot "$caption" "$shots/page-$((i + 1))-speaker-test.png"
        "$WINE" "$pilot" click "$caption" 1293 || true
    fi
done
if [ "${BRAVA_TRAY_ICON:-1}" != 0 ]; then
    # The pilot returns once the menu shows; a moment more for its paint.
    "$WINE" "$pilot" tray-menu "$caption"
    sleep 0.3
    brava_screen_shot "$shots/tray-menu.png"
    "$WINE" "$pilot" close-menu "$caption" || { echo "the tray menu did not close" >&2; exit 1; }
fi
status=0
"$WINE" "$pilot" exit "$caption" 15 || status=$?
panel_status=0
wait "$panel_pid" || panel_status=$?
echo "screenshots of $pages pages and the tray menu: $shots"
ls "$shots"
if ((status != 0)); then
    echo "the panel did not end through its Exit command" >&2
    exit 1
fi
echo "bravapanel.exe ended with exit code $panel_status"
