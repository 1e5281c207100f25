#!/usr/bin/env bash
# bench.sh [--x11] NAME [ARGUMENTS] — builds and runs one benchmark (a program
# that prints figures, build/x86_64/tests/*/NAME_benchmark.exe) under Wine in a
# prefix of its own (build/wineprefix-bench, prepared here), so that neither
# the tests nor a demo share its wineserver. Without NAME it lists them.
# --x11: on Wine's X11 driver and a private Xvfb display (with-display.sh)
# instead of the headless null driver.
# The exit code is the benchmark's: not 0 when a row could not be measured.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${BRAVA_BUILD_ROOT:=$(cd "$here/.." && pwd)/build}"
export BRAVA_BUILD_ROOT
build="$BRAVA_BUILD_ROOT/x86_64"
if [ ! -f "$build/build.ninja" ]; then
    "$here/install-deps.sh"
    "$here/build.sh"
fi
x11=0
if [ "${1:-}" = --x11 ]; then
    x11=1
    shift
fi
names=$(sed -n 's/^build tests\/[^ ]*\/\([a-z_0-9]*\)_benchmark\.exe:.*/\1/p' "$build/build.ninja" | sort -u)
if (($# == 0)) || [ "$1" = --help ]; then
    echo "usage: scripts/bench.sh NAME [ARGUMENTS]; the benchmarks:"
    sed 's/^/  /' <<<"$names"
    exit 2
fi
name="${1%_benchmark}"
shift
if ! grep -qx "$name" <<<"$names"; then
    echo "no benchmark \"$name\"; there are:" >&2
    sed 's/^/  /' <<<"$names" >&2
    exit 2
fi
target="${name}_benchmark"
cmake --build "$build" --target "$target" >/dev/null
program=$(find "$build/tests" -name "$target.exe" | head -n 1)
if ((x11)); then
    status=0
    "$here/with-display.sh" "$program" "$@" </dev/null | tr -d '\r' || status=$?
    exit "$status"
fi
"$here/with-prefix.sh" bench --start
trap '"$here/with-prefix.sh" bench --stop' EXIT
status=0
"$here/with-prefix.sh" bench "$program" "$@" </dev/null | tr -d '\r' || status=$?
exit "$status"
