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

build=${2:?usage: atspi_demo_keys.sh TOOL BUILD_DIR}
program="$build/src/app/talewright"
if [ ! -x "$program" ]; then
  skip "$program is not built"
fi
[ -f "$root/demo/demo.mud" ] || { echo "FAIL: demo/demo.mud is not built" >&2; exit 1; }
missing=()
for command in Xvfb xauth xprop dbus-daemon dbus-send xdotool; do
  command -v "$command" >/dev/null || missing+=("$command")
done
accessibility_bus_launcher >/dev/null || missing+=(at-spi-bus-launcher)
"$python" -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if [ ${#missing[@]} -ne 0 ]; then
  skip "${missing[*]} missing; scripts/install-deps.sh installs them"
fi

make_work_dir
use_own_display 1024x768 --accessibility-bus
mkdir -m 700 "$work/config"

if ! "$python" "$here/lib/atspi_demo_keys.py" "$program" "$root/demo/demo.mud" "$work"; then
  sed 's/^/program: /' "$work/program.log" >&2
  exit 1
fi
echo "demo by keys over AT-SPI: every move announced on its first action with its banner, the item described"
