#!/usr/bin/env bash
# Installs every package of tools/packages.txt that is missing (Debian 12, as
# root) and builds into build/.
# Extra CMake arguments are passed through, e.g. -DWARMELIO_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/apt-install.sh
BUILD_DIR=${WARMELIO_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${WARMELIO_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
