#!/usr/bin/env bash
# Builds the engine for the browser into build-web/ with Debian's emscripten, from the same
# sources and CMake files as the native build (the toolchain sets TW_WEB): the Qt-free layers,
# the terminal play-through and src/web. First it brings web/node_modules to what
# web/package-lock.json pins (zlib's sources for the build, puppeteer-core for the tests).
# scripts/install-deps.sh installs emscripten, node, npm and chromium.
#
#   ./scripts/build-web.sh [TARGET...]     all targets, or only these
#
# Exits 77 (a skip to CTest, which runs it before the web tests) when emscripten, node or npm
# is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
for program in emcmake emcc node npm; do
  if ! command -v "$program" >/dev/null; then
    echo "skipped: $program is missing (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

mkdir -p build-web
# The tests build it too, maybe two at once: one build at a time.
exec 9>build-web/.lock
flock 9

# Unpacked exactly as locked, without running any package's scripts; again only when the
# lockfile changed.
if [ ! -f web/node_modules/.package-lock.json ] ||
  [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

# Debian's emscripten runs its optimiser with node and needs Debian's acorn, which lies where
# Debian's node looks for modules; the node of nodesource does not look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f build-web/build.ninja ]; then
  # Our code is held to the strict warnings here too (TW_WERROR), as the native Qt-free
  # layers are by scripts/build-strict.sh. emscripten's libraries come prebuilt in Debian's
  # package (a frozen cache), so nothing but our code and zlib is compiled.
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DTW_WERROR=ON \
    "${launcher[@]}" >/dev/null
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build build-web -j"$(nproc)" "${targets[@]}"
