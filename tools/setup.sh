#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root) and builds into build/.
# Extra CMake arguments are passed through, e.g. -DWARMELIO_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES=(
  cmake g++ ninja-build                   # the build
  qt6-base-dev                             # Qt Core/Gui/Widgets/Network/Test
  libicu-dev                               # ICU sort keys for the kind list
  libxxhash-dev                            # fast hash telling another program's change of the stock file
  qt6-translations-l10n                    # Polish texts of the standard buttons (Tak, Nie)
  fonts-dejavu-core                        # without a font Qt draws no text
  adwaita-icon-theme                       # button pictures, compiled into the executable
  libgtest-dev libgmock-dev                # tests
  libbenchmark-dev python3                 # benchmarks and the stock generator
  xvfb xauth xdotool x11-utils imagemagick # tests that drive the real window
  strace                                   # the test that a save reaches the disk in a safe order
  clang libclang-rt-14-dev                 # fuzzing (libFuzzer)
  clang-format clang-tidy                  # the format and clang-tidy checks of CI
  ca-certificates                          # HTTPS of the version check
  dpkg-dev file                            # the Debian package (dpkg-shlibdeps, CPack)
  lintian desktop-file-utils appstream shared-mime-info man-db # its checks
)
bash tools/apt-install.sh "${PACKAGES[@]}"
BUILD_DIR=${WARMELIO_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${WARMELIO_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
