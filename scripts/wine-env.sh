# Sourced by the other scripts: one Wine prefix and one TMPDIR per build tree, so
# every command on a prefix reaches the same wineserver.
: "${BRAVA_BUILD_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
: "${WINEPREFIX:=$BRAVA_BUILD_ROOT/wineprefix}"
: "${BRAVA_WINE_TMPDIR:=$WINEPREFIX.tmp}"
export WINEPREFIX WINEARCH=win64
export TMPDIR="$BRAVA_WINE_TMPDIR"
export WINEDEBUG="${WINEDEBUG:--all,err+module}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
mkdir -p "$TMPDIR"
