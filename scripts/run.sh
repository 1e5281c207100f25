#!/usr/bin/env bash
# The main job: builds both targets and starts the control panel program on the
# simulated card under Wine. Parts that do not exist yet are listed, not faked.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/install-deps.sh"
"$here/build.sh"
source "$here/wine-env.sh"
"$here/wine-prefix.sh"
x64="$BRAVA_BUILD_ROOT/x86_64"
missing=0
for f in bravapanel.exe brava.cpl BravaRes.dll dropkit.exe; do
    if found=$(find "$x64" -name "$f" -print -quit) && [ -n "$found" ]; then
        echo "built: $found"
    else
        echo "not built yet: $f"; missing=1
    fi
done
panel=$(find "$x64" -name bravapanel.exe -print -quit)
if [ -n "$panel" ]; then
    export BRAVA_SIMULATED_CARD="${BRAVA_SIMULATED_CARD:-quintor}"
    exec "$WINE" "$panel" "$@"
fi
echo "The control panel program (bravapanel) does not exist yet; nothing to start."
exit 0
