#!/usr/bin/env bash
# The demo played by keys as a screen reader meets it: the real program under Xvfb with Qt's
# accessibility bridge on, in a D-Bus session of its own with the AT-SPI bus, and a listener
# (lib/atspi_demo_keys.py, pyatspi) that presses three keys and checks the focus events,
# names and descriptions that the program sends.
# Usage: atspi_demo_keys.sh TOOL BUILD_DIR. Skipped when the accessibility packages are
# missing (scripts/install-deps.sh brings them).
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

# Debian's Python, which has the pyatspi bindings, whatever python3 comes first on PATH.
python=/usr/bin/python3

if [ "${1:-}" != --inside ]; then
  build=${2:?usage: atspi_demo_keys.sh TOOL BUILD_DIR}
  program="$build/src/app/talewright"
  if [ ! -x "$program" ]; then
    skip "$program is not built"
  fi
  [ -f "$root/demo/demo.mud" ] || { echo "FAIL: demo/demo.mud is not built" >&2; exit 1; }
  missing=()
  for command in xvfb-run dbus-run-session xdotool; do
    command -v "$command" >/dev/null || missing+=("$command")
  done
  launcher=""
  for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate
  done
  [ -n "$launcher" ] || missing+=(at-spi-bus-launcher)
  "$python" -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
  if [ ${#missing[@]} -ne 0 ]; then
    skip "${missing[*]} missing; scripts/install-deps.sh installs them"
  fi
  exec xvfb-run -a -s "-screen 0 1024x768x24" \
    dbus-run-session -- bash "$0" --inside "$program" "$launcher"
fi

program=$2
launcher=$3
make_work_dir
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!
# shellcheck disable=SC2016  # expanded when the script exits
at_exit 'kill "$bus" 2>/dev/null; wait "$bus" 2>/dev/null'
mkdir -m 700 "$work/config"

if ! "$python" "$here/lib/atspi_demo_keys.py" "$program" "$root/demo/demo.mud" "$work"; then
  sed 's/^/program: /' "$work/program.log" >&2
  exit 1
fi
echo "demo by keys over AT-SPI: every move announced on its first action with its banner, the item described"
