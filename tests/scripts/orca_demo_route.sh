#!/usr/bin/env bash
# The demo's winning route played by keys with the real Orca screen reader listening, in
# Polish: Xvfb, openbox, a D-Bus session of its own with the accessibility bus, and a real
# speech-dispatcher whose only output module writes every text it is given to a file instead
# of sounding it. Checked on what Orca asked to be said: after every move the new place's
# first line, after F2 (pressed where the move left the focus) that line again, the banner
# of the locked mill door while it shows, and no role or punctuation read out as noise.
# Usage: orca_demo_route.sh TOOL BUILD_DIR. Skipped (77) when Orca or the programs it needs
# are missing (scripts/install-deps.sh installs them). TW_ORCA_KEEP=DIR keeps the logs there.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

build=${2:?usage: orca_demo_route.sh TOOL BUILD_DIR}
program="$build/src/app/talewright"
if [ ! -x "$program" ]; then
  skip "$program is not built"
fi
[ -f "$root/demo/demo.mud" ] || { echo "FAIL: demo/demo.mud is not built" >&2; exit 1; }
missing=()
for command in Xvfb xauth xprop dbus-daemon dbus-send xdotool openbox orca speech-dispatcher; do
  command -v "$command" >/dev/null || missing+=("$command")
done
accessibility_bus_launcher >/dev/null || missing+=(at-spi-bus-launcher)
modules=/usr/lib/speech-dispatcher-modules
[ -x "$modules/sd_generic" ] || missing+=("$modules/sd_generic")
if [ ${#missing[@]} -ne 0 ]; then
  skip "${missing[*]} missing; scripts/install-deps.sh installs them"
fi

make_work_dir
mkdir -m 700 "$work/run" "$work/tmp" "$work/home" "$work/speechd" "$work/speechd/modules"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
heard="$work/heard.txt"
: >"$heard"

keep_logs() {
  if [ -n "${TW_ORCA_KEEP:-}" ]; then
    mkdir -p "$TW_ORCA_KEEP"
    cp "$work"/*.txt "$work"/*.log "$TW_ORCA_KEEP/" 2>/dev/null || true
  fi
}

# A Polish desktop, for Orca and the program.
polish=(env LANG=pl_PL.UTF-8 LANGUAGE=pl)

use_own_display 1024x768 --accessibility-bus --window-manager

# --- speech-dispatcher: one module, which writes what it is to say to $heard. ---------------
cat >"$work/speechd/speechd.conf" <<EOF
LogLevel 3
DefaultLanguage "pl"
DefaultModule recorder
AddModule "recorder" "sd_generic" "recorder.conf"
AudioOutputMethod "alsa"
AudioALSADevice "null"
# Punctuation read out as words at the level Orca asks for, as speech-dispatcher does by
# default.
SymbolsPreproc "char"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "orca.dic"
EOF
# The module runs its command once for every piece of text, $DATA quoted by the module.
cat >"$work/speechd/modules/recorder.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> '$heard'"
GenericLanguage "pl" "pl" "utf-8"
AddVoice "pl" "MALE1" "pl"
DefaultVoice "pl"
EOF
speech-dispatcher -s -t 0 -C "$work/speechd" -m "$modules" -c unix_socket \
  -S "$work/speechd.sock" -L "$work" -P "$work/speechd.pid" >"$work/speechd-start.log" 2>&1 &
stop_at_exit $!
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
for _ in $(seq 100); do
  [ -S "$work/speechd.sock" ] && break
  sleep 0.1
done
if [ ! -S "$work/speechd.sock" ]; then
  echo "FAIL: speech-dispatcher did not start: $(tail -n 3 "$work/speechd-start.log")" >&2
  exit 1
fi

# --- Orca, with settings of its own: speech on, a Polish voice, its default verbosity and
# punctuation. --------------------------------------------------------------------------------
mkdir -m 700 "$work/orca"
cp "$root/tests/data/orca/user-settings.conf" "$work/orca/"
orca_debug=()
[ -n "${TW_ORCA_KEEP:-}" ] && orca_debug=(--debug-file "$work/orca-debug.log")
"${polish[@]}" orca -u "$work/orca" "${orca_debug[@]}" >"$work/orca.log" 2>&1 &
# Orca on SIGTERM tries to say goodbye and may wait for it.
stop_at_exit $! KILL

# --- Waiting for what Orca says. ------------------------------------------------------------
mark=0
# Remembers how much has been heard so far: the next wait looks only at what comes after.
set_mark() { mark=$(wc -l <"$heard"); }
# What has been heard since the mark, on one line, the module's pieces joined by spaces.
heard_since_mark() { tail -n +"$((mark + 1))" "$heard" | tr '\n' ' ' | tr -s ' '; }
# heard TEXT [SECONDS]: true once TEXT has been said since the mark, false at the deadline.
heard() {
  local deadline=$((SECONDS + ${2:-10}))
  while [ "$SECONDS" -le "$deadline" ]; do
    heard_since_mark | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Orca is ready once it has said that it is on ("Czytnik ekranowy jest włączony.").
if ! heard "Czytnik ekranowy" 30; then
  keep_logs
  echo "FAIL: Orca did not start speaking: $(tail -n 3 "$work/orca.log" | tr '\n' ' ')" >&2
  exit 1
fi

# --- The program. ---------------------------------------------------------------------------
set_mark
program_mark=$mark
"${polish[@]}" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$program" "$root/demo/demo.mud" \
  >"$work/program.log" 2>&1 &
stop_at_exit $!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'Tajemnica' | head -n 1) || true
[ -n "$wid" ] || { keep_logs; fail "the main window did not appear"; finish ""; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
heard "Stoisz na skraju wsi." 20 || fail "the first place was not heard when the window opened"

# The route: the key, then the first line of the place it leads to (demo/demo.ini), or a
# banner's text. Up at the mill without the key only shows the locked door's banner.
route=(
  "2|W karczmie pachnie dymem i kapustą."
  "1|Młyn?"
  "1|Karczmarz podaje ci starą latarnię naftową."
  "Return|Stoisz na skraju wsi."
  "1|Stoisz na rozstaju dróg."
  "Up|Stoisz przed drzwiami młyna."
  "Up|!Drzwi są zamknięte na klucz."
  "Down|Stoisz na rozstaju dróg."
  "Left|W lesie jest cicho i wilgotno."
  "1|Wychodzisz na polanę."
  "Up|Z zarośli wychodzi wychudzony wilk."
  "1|Wilk łapczywie zjada grzyby i znika w lesie."
  "Return|Stoisz na rozstaju dróg."
  "Up|Stoisz przed drzwiami młyna."
  "Up|Stoisz w środku młyna."
  "1|W świetle latarni widzisz schody do piwnicy,"
  "1|W skrzyni leży sakiewka pełna srebra."
)
arrivals=0 arrivals_heard=0 repeats_heard=0 banner_heard=0
for step in "${route[@]}"; do
  key=${step%%|*} text=${step#*|}
  set_mark
  xdotool key --clearmodifiers "$key"
  if [ "${text:0:1}" = "!" ]; then
    if heard "${text:1}" 3; then
      banner_heard=1
    else
      fail "key $key: the banner \"${text:1}\" was not heard while it showed"
    fi
    continue
  fi
  arrivals=$((arrivals + 1))
  if heard "$text"; then
    arrivals_heard=$((arrivals_heard + 1))
  else
    fail "key $key: \"$text\" was not heard; heard: $(heard_since_mark)"
  fi
  set_mark
  xdotool key --clearmodifiers F2
  if heard "$text"; then
    repeats_heard=$((repeats_heard + 1))
  else
    fail "F2 after key $key: \"$text\" was not heard again; heard: $(heard_since_mark)"
  fi
done
# No noise: the pages' stack is not read as a layered pane, and dialogue dashes, colons and
# semicolons are not read out as words.
mark=$program_mark
for noise in "obszar warstwowy" "layered pane" minus dwukropek średnik; do
  if heard_since_mark | grep -qiw -- "$noise"; then
    fail "\"$noise\" was heard: $(grep -iw -- "$noise" "$heard" | head -n 3 | tr '\n' '|')"
  fi
done
keep_logs
finish "Orca on the demo's winning route: $arrivals_heard of $arrivals arrivals and $repeats_heard of $arrivals F2 presses heard, the locked door's banner heard ($banner_heard)"
