#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# only missing packages are installed.
set -euo pipefail
packages=(wine64 fonts-wine g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          cmake ninja-build ccache googletest xvfb x11-apps x11-utils imagemagick
          pulseaudio pulseaudio-utils python3 locales)
missing=()
SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The locales of the program's six languages, and regional variants that read
# their main language's texts (tests and the README's run examples use them).
for name in de_DE de_AT de_CH en_US fr_FR fr_CA it_IT nl_NL nl_BE es_ES es_MX; do
    if ! locale -a 2>/dev/null | grep -qix "${name}.utf8"; then
        echo "generating the locale ${name}.UTF-8"
        $SUDO localedef -i "$name" -f UTF-8 "${name}.UTF-8"
    fi
done
