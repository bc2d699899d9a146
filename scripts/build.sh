#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib/configure.sh
source scripts/lib/configure.sh
./scripts/install-deps.sh
# The benchmarks are built (never run) with the tests, so that they cannot rot.
tw_configure build
cmake --build build -j"$(nproc)"
