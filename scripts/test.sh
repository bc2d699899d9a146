#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless; then the guards
# that CI holds every change to, each with a build folder of its own so that build/ stays a
# plain, fast build: the formatting of our sources, shellcheck over the shell scripts, the
# strict-warnings builds of every layer, the Qt-free layers' tests under the sanitizers, and
# the fuzz targets. The engine built for the browser (build-web/) and its tests are part of the suite.
# Every step runs, each reports its time, and the script fails when any step failed.
#
#   ./scripts/test.sh              all of the above (what .ci/run runs)
#   ./scripts/test.sh CTEST_ARGS   only the test suite, with these arguments to ctest
#                                  (./scripts/test.sh -R formats)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
# The engine for the browser, which the web tests replay the golden play-throughs with; 77:
# emscripten or node is missing, and those tests are skipped.
./scripts/build-web.sh || [ $? -eq 77 ]
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
if [ $# -gt 0 ]; then
  cd build
  exec ctest --output-on-failure -j"$(nproc)" "$@"
fi

failed=()
step() {  # step NAME COMMAND...
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  if "$@"; then
    echo "=== $name: passed in $((SECONDS - start)) s"
  else
    echo "=== $name: FAILED after $((SECONDS - start)) s"
    failed+=("$name")
  fi
}
suite() { (cd build && ctest --output-on-failure -j"$(nproc)"); }

step "formatting" ./scripts/check-format.sh
step "shell scripts" ./scripts/check-shell.sh
step "test suite" suite
step "strict warnings" ./scripts/build-strict.sh
step "sanitizers" ./scripts/test-sanitizers.sh
step "fuzz targets" ./scripts/fuzz-smoke.sh

if [ ${#failed[@]} -ne 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
echo "all passed in $SECONDS s"
