#!/usr/bin/env bash
# Renders the README's pictures under Xvfb: the main window with the demo in the default skin
# and in its own skin, the info windows and the popup menu. The programs run with settings of
# their own (none of the user's), as the tests run them.
# Usage: docs/make-screenshots.sh [BUILD_DIR]   (default: build; everything must be built)
set -euo pipefail
# shellcheck source=../tests/scripts/lib/prelude.sh
source "$(dirname "$0")/../tests/scripts/lib/prelude.sh"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
tests="$build/tests/app_info_windows_test"

if [[ ! -x "$tests" ]]; then
  echo "make-screenshots: $tests not found; build the target app_info_windows_test first" >&2
  exit 1
fi

# The real X platform (not offscreen) under a virtual server, so fonts and windows are drawn
# as on a desktop.
make_work_dir
use_own_display 1024x768
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
TW_SCREENSHOT_DIR="$here" "$tests" --gtest_filter='Screenshots.*'

# The main window as the demo first shows it, once per skin.
program="$build/src/app/talewright"
for variant in demo:main-window demo-jesien:main-window-jesien; do
  (cd "$here/../demo" && "$program" --screenshot "$here/${variant#*:}.png" "${variant%%:*}.mud")
done

for picture in main-window main-window-jesien welcome-window game-info-window about-window popup-menu; do
  [[ -s "$here/$picture.png" ]] || { echo "make-screenshots: $picture.png missing" >&2; exit 1; }
  echo "$here/$picture.png"
done
