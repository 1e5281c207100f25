#!/usr/bin/env bash
# gallery.sh [OUTDIR] — shows every skinned control in its states in three
# colour presets on a display of its own (with-display.sh) and saves one PNG
# per preset: OUTDIR/gallery-default.png, gallery-hot-metal.png,
# gallery-black-white.png (OUTDIR defaults to build/gallery). Needs the
# x86_64 build (scripts/build.sh). Exits 77 when no display can be started.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${BRAVA_BUILD_ROOT:=$(cd "$here/.." && pwd)/build}"
export BRAVA_BUILD_ROOT
out="${1:-$BRAVA_BUILD_ROOT/gallery}"
program="$BRAVA_BUILD_ROOT/x86_64/tools/skingallery.exe"
if [ ! -f "$program" ]; then
    echo "no $program: build first (scripts/build.sh)" >&2
    exit 1
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/gallery-*.bmp "$out"/gallery-*.png
status=0
"$here/with-display.sh" "$program" "Z:${out//\//\\}" || status=$?
[ "$status" -eq 77 ] && exit 77
for bmp in "$out"/gallery-*.bmp; do
    [ -f "$bmp" ] || continue
    convert "$bmp" "${bmp%.bmp}.png"
    rm -f "$bmp"
done
made=0
for name in default hot-metal black-white; do
    if [ -s "$out/gallery-$name.png" ]; then
        echo "$out/gallery-$name.png"
        made=$((made + 1))
    fi
done
if [ "$status" -ne 0 ] || [ "$made" -ne 3 ]; then
    echo "the gallery made $made of 3 pictures (exit $status)" >&2
    exit 1
fi
