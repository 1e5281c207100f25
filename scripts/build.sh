#!/usr/bin/env bash
# Configures and builds both targets: build/x86_64 (tested) and build/i686 (deliverable).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
for arch in x86_64 i686; do
    cmake -S "$root" -B "$root/build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch-w64-mingw32.cmake" >/dev/null
    cmake --build "$root/build/$arch" -j "${BRAVA_BUILD_JOBS:-$(nproc)}"
done
