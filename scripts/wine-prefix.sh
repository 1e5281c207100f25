#!/usr/bin/env bash
# Creates (once) and configures the Wine prefix for tests:
#   wine-prefix.sh [--graphics null|x11] [--audio none|pulse] [--window-manager none] [--once]
# Headless and silent by default. "--window-manager none" is for a display
# that has none (Xvfb): Wine then manages the windows itself instead of waiting
# up to two seconds, each time a window is hidden, for a manager to answer.
# Settings are applied on every call and the server is restarted, because the
# graphics driver is only chosen by a fresh server. With --once a prefix that
# already has these settings and installation values is left as it is (the
# prefixes of with-display.sh and with-audio.sh, set up for every run).
set -euo pipefail
graphics=null audio="" managed=- once=0
while (($#)); do
    case "$1" in
        --graphics) graphics=$2; shift 2 ;;
        --audio) [ "$2" = none ] && audio="" || audio=$2; shift 2 ;;
        --window-manager) [ "$2" = none ] && managed='"N"' || managed=-; shift 2 ;;
        --once) once=1; shift ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot -i </dev/null >/dev/null 2>&1
fi
install_reg="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/sim/driver-install.reg"
stamp="$WINEPREFIX/brava-settings"
settings="graphics=$graphics audio=$audio managed=$managed $(cksum <"$install_reg")"
if [ "$once" = 1 ] && [ "$(cat "$stamp" 2>/dev/null)" = "$settings" ]; then
    "$(dirname "${BASH_SOURCE[0]}")/sim-driver-file.sh"
    exit 0
fi
rm -f "$stamp"
reg="$TMPDIR/brava-prefix.reg"
cat > "$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]
"Graphics"="$graphics"
"Audio"="$audio"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Decorated"="N"
"Managed"=$managed
REG
"$WINE" regedit /S "$(sed 's#/#\\#g' <<<"Z:$reg")" </dev/null >/dev/null 2>&1
# What the card driver's installation leaves in the registry; a merge, so
# importing it again changes nothing but restores its values.
"$WINE" regedit /S "$(sed 's#/#\\#g' <<<"Z:$install_reg")" </dev/null >/dev/null 2>&1
# The card driver's file, for the driver version the program shows: copied
# from the x86_64 build when it has been built (sim/DriverFile.rc).
"$(dirname "${BASH_SOURCE[0]}")/sim-driver-file.sh"
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
"$WINESERVER" -k 2>/dev/null || true
"$WINESERVER" -w 2>/dev/null || true
echo "$settings" >"$stamp"
