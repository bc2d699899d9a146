#!/usr/bin/env bash
# The Qt-free layers (base, formats, platform, engine, the skin's schema and window layout) and
# the tools, with their tests, built with TW_WERROR=ON into build-strict/: a warning of the
# strict set in our own code fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib/configure.sh
source scripts/lib/configure.sh
tw_configure build-strict -DTW_BUILD_GUI=OFF -DTW_WERROR=ON
cmake --build build-strict -j"$(nproc)"
echo "strict warnings: the Qt-free layers and the tools build without a warning"
