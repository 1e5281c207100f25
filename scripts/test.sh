#!/usr/bin/env bash
# The test command: installs what is missing, builds both targets, prepares the
# Wine prefix and runs every test of the x86_64 build under Wine.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/install-deps.sh"
"$here/build.sh"
source "$here/wine-env.sh"
"$here/wine-prefix.sh"
# The display and sound tests' prefixes are made here too, not in the tests.
"$here/with-display.sh" --prepare
"$here/with-audio.sh" --prepare
"$here/with-prefix.sh" fuzz --prepare
"$here/wine-session.sh" start
trap '"$here/wine-session.sh" stop' EXIT
ctest --test-dir "$BRAVA_BUILD_ROOT/x86_64" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
