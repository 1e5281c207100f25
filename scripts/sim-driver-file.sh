#!/usr/bin/env bash
# Part of the simulated card's set-up: puts the driver file "cwcwdm.sys" (a
# resource-only image with the driver's version resource) into the Wine
# prefix's drivers folders. Does nothing until the x86_64 build has made it;
# copies again only when the built file is newer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
built="$BRAVA_BUILD_ROOT/x86_64/sim/cwcwdm.sys"
[ -f "$built" ] || exit 0
for dir in system32 syswow64; do
    target="$WINEPREFIX/drive_c/windows/$dir"
    [ -d "$target" ] || continue
    mkdir -p "$target/drivers"
    cp -u "$built" "$target/drivers/cwcwdm.sys"
done
