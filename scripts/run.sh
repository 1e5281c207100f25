#!/usr/bin/env bash
# The main job: builds both targets and starts the control panel on the
# simulated card (BRAVA_SIMULATED_CARD: quintor, the default, brava or legacy)
# under Wine's X11 driver, in a Wine prefix of its own (build/run-prefix).
#
#   run.sh [ARGUMENTS]          the panel with the program's arguments ("/minimize",
#                               "/bgbmp picture.bmp /bgop 40", a preset file)
#   run.sh --keep [ARGUMENTS]   the panel keeps running in the background until
#                               "run.sh --stop"; the command returns once it shows
#   run.sh --shot [NAME]        a screenshot of the kept panel now (NAME.png)
#   run.sh --stop               ends the kept panel (and the Xvfb it started)
#   run.sh --applet             the Control Panel applet brava.cpl instead, as a
#                               user starts it ("control.exe brava.cpl"), on the
#                               simulated legacy card; headless: one screenshot
#                               per page in build/screenshots/applet/<language>/
#
# BRAVA_TRAY_ICON=0 starts it without the tray icon. An argument that is a
# Linux path (an existing file, or a file path in an existing folder) is
# handed over as its Windows path (Z:\...): "/tmp/back.bmp" would be a switch.
#
# With a display the panel runs until it is closed. Without one, Xvfb stands
# in: the screen at the start, every page, the sheet after a colour preset
# applied from the Misc page (colors.png, the default colours put back after
# it), the tray menu and the on-screen display after a hot key are saved as
# PNGs in build/screenshots/<edition>/<language>/<options>/, then the panel is
# ended through its tray menu's Exit (with --keep it goes on running).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${BRAVA_BUILD_ROOT:=$(cd "$here/.." && pwd)/build}"
export BRAVA_BUILD_ROOT
session_file="$BRAVA_BUILD_ROOT/run-prefix.session"

mode=run
case "${1:-}" in
    --keep) mode=keep; shift ;;
    --shot) mode=shot; shift ;;
    --stop) mode=stop; shift ;;
    --applet) mode=applet; shift ;;
    --help)
        sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//'
        exit 0 ;;
esac

# The kept panel's session: its display, the Xvfb started for it (if any),
# its edition and window caption, and its screenshot folder.
session_alive() {
    [ -f "$session_file" ] || return 1
    local DISPLAY="" BRAVA_XVFB_PID="" edition="" caption="" shots=""
    source "$session_file"
    if [ -n "$BRAVA_XVFB_PID" ] && ! kill -0 "$BRAVA_XVFB_PID" 2>/dev/null; then
        rm -f "$session_file"  # its Xvfb is gone, and the panel with it
        return 1
    fi
    return 0
}

if [ "$mode" = shot ] || [ "$mode" = stop ]; then
    if ! session_alive; then
        echo "no panel kept running (start one with: scripts/run.sh --keep [ARGUMENTS])" >&2
        exit 1
    fi
    source "$here/display.sh"
    source "$session_file"
    export DISPLAY
    export WINEPREFIX="$BRAVA_BUILD_ROOT/run-prefix" BRAVA_WINE_TMPDIR="$BRAVA_BUILD_ROOT/run-prefix.tmp"
    source "$here/wine-env.sh"
    pilot="$BRAVA_BUILD_ROOT/x86_64/tools/panelpilot.exe"
    if [ "$mode" = shot ]; then
        name="${1:-shot-$(date +%H%M%S)}"
        name="${name%.png}"
        shot="$shots/${name//\//_}.png"
        # The window when it shows, else the whole screen (hidden in the tray,
        # minimized, or a message box).
        if [ -n "$caption" ] && "$WINE" "$pilot" visible "$caption" 2>/dev/null &&
            brava_window_shot "$caption" "$shot"; then
            echo "$shot (the panel's window)"
        else
            brava_screen_shot "$shot"
            echo "$shot (the whole screen: the panel's window is not shown)"
        fi
        exit 0
    fi
    status=1
    if [ -n "$caption" ]; then
        status=0
        "$WINE" "$pilot" exit "$caption" 15 2>/dev/null || status=$?
    fi
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    brava_release_display
    rm -f "$session_file"
    if ((status == 0)); then echo "the panel has ended"; else echo "the panel did not end through its Exit command; its prefix's Wine processes were ended"; fi
    exit 0
fi

if session_alive; then
    echo "a panel started with --keep still runs on this prefix: end it first with scripts/run.sh --stop" >&2
    exit 1
fi

"$here/install-deps.sh"
"$here/build.sh"
source "$here/display.sh"
brava_x11_prefix run

x64="$BRAVA_BUILD_ROOT/x86_64"
panel="$x64/app/bravapanel.exe"
pilot="$x64/tools/panelpilot.exe"

if [ "$mode" = applet ]; then
    # Installed where Windows keeps applets, then opened through the Control
    # Panel's runner as a user opens it.
    export BRAVA_SIMULATED_CARD=legacy
    system32="$WINEPREFIX/drive_c/windows/system32"
    cp "$x64/applet/brava.cpl" "$x64/applet/BravaRes.dll" "$system32/"
    caption="Vox Brava 1024"
    language="${LC_ALL:-${LC_MESSAGES:-${LANG:-C}}}"
    language="${language%%.*}"
    shots="$BRAVA_BUILD_ROOT/screenshots/applet/${language:-C}/default"
    headless=0
    [ -n "${DISPLAY:-}" ] || headless=1
    brava_need_display
    trap '"$WINESERVER" -k </dev/null >/dev/null 2>&1 || true; brava_release_display' EXIT
    echo "starting control.exe brava.cpl on the simulated legacy card (prefix $WINEPREFIX, display $DISPLAY)"
    if ((!headless)); then
        status=0
        "$WINE" control.exe brava.cpl || status=$?
        echo "control.exe ended with exit code $status"
        exit "$status"
    fi
    mkdir -p "$shots"
    rm -f "$shots"/*.png
    setsid "$WINE" control.exe brava.cpl </dev/null >"$BRAVA_WINE_TMPDIR/applet.log" 2>&1 &
    applet_pid=$!
    shown=0
    for ((waited = 0; waited < 30; waited++)); do
        if "$WINE" "$pilot" wait "$caption" 1; then shown=1; break; fi
        kill -0 "$applet_pid" 2>/dev/null || break
    done
    if ((!shown)); then
        brava_screen_shot "$shots/screen.png" || true
        kill "$applet_pid" 2>/dev/null || true
        echo "the applet showed no sheet (a message box, or nothing); what the screen showed: $shots/screen.png"
        exit 1
    fi
    sleep 0.3
    brava_screen_shot "$shots/start.png"
    pages=$("$WINE" "$pilot" pages "$caption" | tr -d '\r')
    for ((i = 0; i < pages; i++)); do
        "$WINE" "$pilot" page "$caption" "$i"
        sleep 0.5
        brava_window_shot "$caption" "$shots/page-$((i + 1)).png"
    done
    status=0
    "$WINE" "$pilot" exit "$caption" 15 || status=$?
    applet_status=0
    wait "$applet_pid" || applet_status=$?
    ls "$shots"
    echo "screenshots of the start and the $pages pages of the applet: $shots"
    if ((status != 0)); then
        echo "the applet's sheet did not end through its Exit command" >&2
        exit 1
    fi
    echo "control.exe ended with exit code $applet_status"
    exit 0
fi
export BRAVA_SIMULATED_CARD="${BRAVA_SIMULATED_CARD:-quintor}"
edition="${BRAVA_SIMULATED_CARD,,}"
case "$edition" in
    quintor) caption="Quintor 5.1+" autostart=QUINTOR ;;
    brava) caption="Vox Brava 1024" autostart=Brava ;;
    *) caption="" autostart="" ;;  # the legacy card: the program finds no card of its own
esac
tray=1
[ "${BRAVA_TRAY_ICON:-1}" != 0 ] || tray=0

# Linux paths become Windows paths (drive Z: is the Linux root).
arguments=()
for argument in "$@"; do
    folder="$(dirname -- "$argument")"
    if [[ "$argument" == /* ]] && { [ -e "$argument" ] || { [ "$folder" != / ] && [ -d "$folder" ]; }; }; then
        argument="Z:${argument//\//\\}"
    fi
    arguments+=("$argument")
done

# One folder per edition, language and options, so that runs with other
# settings keep their pictures.
language="${LC_ALL:-${LC_MESSAGES:-${LANG:-C}}}"
language="${language%%.*}"
options="${*:-default}"
((tray)) || options="$options no-tray"
options="$(tr -c 'A-Za-z0-9.\n-' '_' <<<"$options" | sed 's/__*/_/g; s/^_//; s/_$//' | cut -c1-80)"
shots="$BRAVA_BUILD_ROOT/screenshots/$edition/${language:-C}/${options:-default}"

# The tray icon and its menu are there when the edition's autostart value
# exists, as the "Show Taskbar Icon" box leaves it; on by default.
run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
if [ -n "$autostart" ]; then
    if ((tray)); then
        "$WINE" reg add "$run_key" /v "$autostart" /t REG_SZ \
            /d "C:\\windows\\system32\\$autostart.exe /minimize" /f </dev/null >/dev/null 2>&1
    else
        "$WINE" reg delete "$run_key" /v "$autostart" /f </dev/null >/dev/null 2>&1 || true
    fi
fi

# The equalizer and its band meters are on unless switched off in this prefix
# before: the EQ page then shows living meters.
if [ -n "$autostart" ]; then
    eq_key='HKLM\SYSTEM\CurrentControlSet\Services\vodeduv\CS461x\Algorithms\Equalization'
    for value in EnableEQ EnableEQPeakMeters; do
        "$WINE" reg query "$eq_key" /v "$value" </dev/null >/dev/null 2>&1 ||
            "$WINE" reg add "$eq_key" /v "$value" /t REG_BINARY /d 01000000 /f </dev/null >/dev/null 2>&1
    done
fi

headless=0
[ -n "${DISPLAY:-}" ] || headless=1
brava_need_display
kept=0
finish() {
    ((kept)) && return 0
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    brava_release_display
}
trap finish EXIT

echo "starting bravapanel.exe on the simulated card \"$edition\" (prefix $WINEPREFIX, display $DISPLAY)"
if ((${#arguments[@]})); then echo "arguments: ${arguments[*]}"; fi
if ((!headless)) && [ "$mode" = run ]; then
    status=0
    "$WINE" "$panel" "${arguments[@]}" || status=$?
    echo "bravapanel.exe ended with exit code $status"
    exit "$status"
fi

mkdir -p "$shots"
rm -f "$shots"/*.png
# A kept panel outlives this script: its own session, its output in a file.
panel_log="$BRAVA_WINE_TMPDIR/bravapanel.log"
setsid "$WINE" "$panel" "${arguments[@]}" </dev/null >"$panel_log" 2>&1 &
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

if ((headless)); then
    # The screen as the start leaves it; a moment more for the X server after
    # the pilot's wait returned on the painted panel.
    sleep 0.3
    brava_screen_shot "$shots/start.png"
    # A message box of the start (a file that could not be read): its text
    # here, answered with OK as a user would; start.png shows it.
    if "$WINE" "$pilot" answer-boxes "$caption" | tr -d '\r'; then
        echo "(answered with OK; start.png shows the message box)"
    fi
    # Shown from the tray or the taskbar, as a user would.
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
    # The last page is the Misc page: a colour preset ("Green") applied from
    # it, then the default colours ("- Default -") again for the next run.
    "$WINE" "$pilot" page "$caption" "$((pages - 1))"
    if "$WINE" "$pilot" colors "$caption" 3; then
        sleep 0.5
        brava_window_shot "$caption" "$shots/colors.png"
        "$WINE" "$pilot" colors "$caption" 0 || echo "the default colours could not be put back" >&2
    else
        echo "the colour setup of the Misc page did not answer" >&2
    fi
    "$WINE" "$pilot" page "$caption" 0
    if ((tray)); then
        # The pilot returns once the menu shows; a moment more for its paint.
        "$WINE" "$pilot" tray-menu "$caption"
        sleep 0.3
        brava_screen_shot "$shots/tray-menu.png"
        "$WINE" "$pilot" close-menu "$caption" || { echo "the tray menu did not close" >&2; exit 1; }
        echo "screenshots of the start, the $pages pages and the tray menu: $shots"
    else
        echo "screenshots of the start and the $pages pages (no tray icon, so no tray menu): $shots"
    fi
    # A global hot key while the panel is out of sight (Ctrl+Space, the master
    # volume one step up): the on-screen display over the desktop.
    "$WINE" "$pilot" hide "$caption" || true
    "$WINE" "$pilot" hotkey "$caption" 0
    sleep 0.3
    brava_screen_shot "$shots/on-screen-display.png"
    "$WINE" "$pilot" show "$caption" || true
    ls "$shots"
    case "$* " in
        *minimize*)
            if ((tray)); then where="its icon is in Wine's tray window at the top left"; else where="Xvfb has no taskbar to show it minimized"; fi
            echo "start.png: the whole screen after the start with /minimize: the panel is not on it, only a message box of its start if it shows one ($where; black is Xvfb's empty screen)" ;;
        *) echo "start.png: the whole screen after the start: the panel (and any message box of its start) on Xvfb's empty black screen" ;;
    esac
fi

if [ "$mode" = keep ]; then
    kept=1
    {
        printf 'DISPLAY=%q\nBRAVA_XVFB_PID=%q\n' "$DISPLAY" "$BRAVA_XVFB_PID"
        printf 'edition=%q\ncaption=%q\nshots=%q\n' "$edition" "$caption" "$shots"
    } >"$session_file"
    echo "the panel keeps running (display $DISPLAY, prefix $WINEPREFIX); its output goes to $panel_log"
    echo "  scripts/simcard.sh set \"Master Volume\" 40000   another program changes the card"
    echo "  scripts/run.sh --shot [NAME]                   a screenshot now, in $shots"
    echo "  scripts/run.sh --stop                          ends it"
    exit 0
fi

status=0
"$WINE" "$pilot" exit "$caption" 15 || status=$?
panel_status=0
wait "$panel_pid" || panel_status=$?
if ((status != 0)); then
    echo "the panel did not end through its Exit command" >&2
    exit 1
fi
echo "bravapanel.exe ended with exit code $panel_status"
