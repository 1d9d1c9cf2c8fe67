#!/usr/bin/env bash
# Builds the Debian package warmelio_<version>-1_<architecture>.deb into
# build-package/ (Debian 12, as root), installing only what that needs.
# Extra CMake arguments are passed through.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/apt-install.sh package
BUILD_DIR=${WARMELIO_PACKAGE_DIR:-build-package}
# Debian's hardening flags, as a Debian build would use them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWARMELIO_TESTS=OFF \
  -DWARMELIO_BENCH=OFF "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
rm -f "$BUILD_DIR"/warmelio_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
ls "$BUILD_DIR"/warmelio_*.deb
