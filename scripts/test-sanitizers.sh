#!/usr/bin/env bash
# The tests of the Qt-free layers and the tools (their unit tests, the golden play-throughs and
# the script tests, which run the tool) under AddressSanitizer and UndefinedBehaviorSanitizer,
# built into build-asan/. The first report ends the program, and so fails its test.
#
# Left out: the package test, which builds and tests a package of its own, uninstrumented; the
# web tests, whose engine is the WebAssembly build, which no sanitizer instruments. The
# layers that need Qt (skin pictures, media, app) are not in this build, so neither are their
# tests, the countless-frames GIF test among them; their readers are fuzzed under the same
# sanitizers instead (scripts/fuzz-smoke.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib/configure.sh
source scripts/lib/configure.sh
tw_configure build-asan -DTW_BUILD_GUI=OFF -DTW_SANITIZE=address,undefined
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
cd build-asan
ctest --output-on-failure -j"$(nproc)" -E '^(script\.debian_package|web\..*)$'
