#!/usr/bin/env bash
# Every layer of our code held to the strict warning set (TW_WERROR=ON): a warning fails the
# build. Twice, so that each claim is checked where it is made:
#   build-strict/      the Qt-free layers (base, formats, platform, engine, the skin's schema and
#                      window layout) and the tools without Qt, with their tests; the window
#                      layout's tests run here, as no front end needs Qt to lay a skin out
#   build-strict-gui/  the whole tree: the Qt layers (skin pictures, media, the desktop
#                      program), every test and benchmark
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib/configure.sh
source scripts/lib/configure.sh
tw_configure build-strict -DTW_BUILD_GUI=OFF -DTW_WERROR=ON
cmake --build build-strict -j"$(nproc)"
(cd build-strict && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" -R '^skin_layout\.')
echo "strict warnings: the Qt-free layers and the tools build without a warning"
tw_configure build-strict-gui -DTW_WERROR=ON
cmake --build build-strict-gui -j"$(nproc)"
echo "strict warnings: every layer, the Qt layers included, builds without a warning"
