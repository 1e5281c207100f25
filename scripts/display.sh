# Sourced by scripts that show the program on a display: a Wine prefix of the
# script's own with the X11 driver, and Xvfb when there is no display.
#
#   source scripts/display.sh
#   brava_x11_prefix run        # WINEPREFIX=build/run-prefix, X11 driver, wine-env.sh loaded
#   brava_need_display          # DISPLAY as it is, or a new Xvfb (stopped by brava_release_display)
#   brava_window_shot "Caption" out.png
#   brava_screen_shot out.png
#   brava_release_display
#
# Separate prefixes keep a demo and the tests (build/wineprefix, null driver)
# from disturbing each other.

brava_scripts_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BRAVA_XVFB_PID=""

# A prefix named after its user below the build tree, set up for a display.
brava_x11_prefix() {
    local name=$1
    : "${BRAVA_BUILD_ROOT:=$(cd "$brava_scripts_dir/.." && pwd)/build}"
    export WINEPREFIX="$BRAVA_BUILD_ROOT/$name-prefix"
    export BRAVA_WINE_TMPDIR="$WINEPREFIX.tmp"
    source "$brava_scripts_dir/wine-env.sh"
    "$brava_scripts_dir/wine-prefix.sh" --graphics x11 >/dev/null
}

# Keeps a DISPLAY that is set; otherwise starts Xvfb on the first free
# display number from :90 and waits until it answers.
brava_need_display() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    BRAVA_XVFB_PID=$!
    export DISPLAY=":$n"
    local tries=0
    until xdpyinfo >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$BRAVA_XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start on $DISPLAY" >&2
            return 1
        fi
        sleep 0.1
    done
}

# Stops the Xvfb that brava_need_display started (and nothing else).
brava_release_display() {
    if [ -n "$BRAVA_XVFB_PID" ]; then
        kill "$BRAVA_XVFB_PID" 2>/dev/null || true
        wait "$BRAVA_XVFB_PID" 2>/dev/null || true
        BRAVA_XVFB_PID=""
    fi
}

# The window with this title (its frame as Wine draws it) as a PNG.
brava_window_shot() {
    local id
    id=$(xwininfo -name "$1" 2>/dev/null | awk '/Window id:/ {print $4; exit}')
    [ -n "$id" ] || return 1
    import -window "$id" "$2"
}

# The whole screen, for what has no title (menus).
brava_screen_shot() { import -window root "$1"; }
