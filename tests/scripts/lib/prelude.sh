# shellcheck shell=bash
# The shared start of the shell tests: tests/scripts/*.sh, tests/golden/run-golden.sh and
# tests/web/*.sh source it first (docs/make-screenshots.sh too, for its display). It leaves the
# shell options alone, so each script keeps its own `set` line.
#
#   make_work_dir    sets $work to a fresh private directory, removed when the script exits,
#                    and points XDG_DATA_HOME and XDG_CONFIG_HOME into it, so that the
#                    programs' saves stay there and no settings of the user's reach them
#   at_exit COMMAND  runs COMMAND when the script exits, before $work is removed; the
#                    commands run last registered first, so a program stops before the
#                    display or bus it uses
#   stop_at_exit PID [SIGNAL]
#                    ends the process PID (SIGTERM unless told) when the script exits
#   fail MESSAGE     reports one failure on standard error and counts it in $failures
#   finish SUMMARY   exits 1 after "N failure(s)" when anything failed, else prints SUMMARY
#   skip REASON      ends the script as skipped (exit 77, which CTest reports as "Skipped"):
#                    it cannot run here (a program is missing, the player is not built)
#   use_own_display WIDTHxHEIGHT [--session-bus] [--accessibility-bus] [--window-manager]
#                    runs the rest of the script on an X server of its own (Xvfb, one 24-bit
#                    screen of that size) and points DISPLAY and XAUTHORITY at it; the
#                    options add a D-Bus session bus (DBUS_SESSION_BUS_ADDRESS), the AT-SPI
#                    accessibility bus on it (implies --session-bus) and openbox with its
#                    stock configuration (Alt+F4 closes a window). Each is ready when the
#                    function returns and is stopped when the script exits; needs $work
#                    (make_work_dir first). When one does not start, or the script later
#                    fails, what the server, the buses and openbox said is shown
#   accessibility_bus_launcher
#                    prints the path of the AT-SPI bus launcher; fails where it is missing

failures=0
work=""
tw_exit_commands=()

tw_on_exit() {  # tw_on_exit STATUS: the script's exit status
  local i
  if [ "$1" -ne 0 ] && [ "$1" -ne 77 ]; then
    tw_show_logs
  fi
  for ((i = ${#tw_exit_commands[@]} - 1; i >= 0; i--)); do
    eval "${tw_exit_commands[i]}" || true  # cleaning up never changes the script's result
  done
  if [ -n "$work" ]; then
    rm -rf "$work"
  fi
}
trap 'tw_on_exit "$?"' EXIT

make_work_dir() {
  work=$(mktemp -d)
  export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
}

at_exit() {
  tw_exit_commands+=("$1")
}

stop_at_exit() {
  at_exit "kill -${2:-TERM} $1 2>/dev/null; wait $1 2>/dev/null"
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "$1"
}

skip() {
  echo "skipped: $*"
  exit 77
}

# The logs of what use_own_display started, as "NAME|FILE" lines, shown when the script fails.
tw_logs=()
tw_show_logs() {
  local entry
  for entry in "${tw_logs[@]}"; do
    if [ -s "${entry#*|}" ]; then
      echo "--- ${entry%%|*} said:" >&2
      cat "${entry#*|}" >&2
    fi
  done
}

# tw_wait_until SECONDS PID COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; fails when the process PID has ended or SECONDS have passed first. Deadlines are
# generous: on a loaded machine (the suite runs tests side by side) openbox has been seen to
# take more than ten seconds to manage the screen.
tw_wait_until() {
  local deadline=$((SECONDS + $1)) pid=$2
  shift 2
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      return 1
    fi
    sleep 0.1
  done
}

# tw_read_line FILE VARIABLE: sets VARIABLE to the first line of FILE once that line is
# whole (read fails on a line still being written).
tw_read_line() {
  local line
  read -r line 2>/dev/null <"$1" || return 1
  printf -v "$2" '%s' "$line"
}

tw_did_not_start() {  # tw_did_not_start NAME: ends the script; the exit shows the logs
  echo "FAIL: $1 did not start" >&2
  exit 1
}

tw_missing() {  # tw_missing PROGRAM: ends the script, which needs PROGRAM
  echo "FAIL: $1 is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
}
tw_need() {  # tw_need COMMAND...: ends the script when a command is missing
  local command
  for command in "$@"; do
    command -v "$command" >/dev/null || tw_missing "$command"
  done
}

accessibility_bus_launcher() {
  local candidate
  for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    if [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

# The server: it picks a free display number itself and writes it to the -displayfd
# descriptor only once it accepts connections, so tests that start together never share a
# display and nothing connects too early. -noreset: without it the server resets whenever its
# last client leaves, and drops a client that is connecting at that moment; the accessibility
# bus launcher sets its root window property and leaves at once, and openbox started beside it
# has failed to open the display that way. The server accepts every cookie of its authority
# file whatever display an entry names; the clients' entry for its display is added once the
# number is known.
tw_display_answers() { xprop -root >/dev/null 2>&1; }
tw_start_xvfb() {  # tw_start_xvfb WIDTHxHEIGHT
  local cookie pid number=""
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  export XAUTHORITY="$work/xauthority"
  : >"$XAUTHORITY"
  xauth -q add :0 . "$cookie"
  tw_logs+=("Xvfb|$work/xvfb.log")
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset -auth "$XAUTHORITY" \
    3>"$work/xvfb-display" >"$work/xvfb.log" 2>&1 &
  pid=$!
  stop_at_exit "$pid"
  tw_wait_until 60 "$pid" tw_read_line "$work/xvfb-display" number || tw_did_not_start Xvfb
  export DISPLAY=":$number"
  xauth -q add "$DISPLAY" . "$cookie"
  # A client with the cookie gets in: the display is ours and usable.
  tw_wait_until 60 "$pid" tw_display_answers || tw_did_not_start "Xvfb (no client gets in)"
}

tw_start_session_bus() {
  local pid address=""
  tw_logs+=("the D-Bus session bus|$work/session-bus.log")
  dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$work/session-bus-address" >"$work/session-bus.log" 2>&1 &
  pid=$!
  stop_at_exit "$pid"
  tw_wait_until 60 "$pid" tw_read_line "$work/session-bus-address" address ||
    tw_did_not_start "the D-Bus session bus"
  export DBUS_SESSION_BUS_ADDRESS=$address
}

tw_bus_name_owned() {  # tw_bus_name_owned NAME: someone owns NAME on the session bus
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

tw_start_accessibility_bus() {
  local launcher pid
  launcher=$(accessibility_bus_launcher) || tw_missing at-spi-bus-launcher
  tw_logs+=("the accessibility bus launcher|$work/accessibility-bus.log")
  "$launcher" --launch-immediately >"$work/accessibility-bus.log" 2>&1 &
  pid=$!
  stop_at_exit "$pid"
  # Ready once it answers for the bus on the session bus; a program that asked earlier would
  # have the session bus start a second launcher.
  tw_wait_until 60 "$pid" tw_bus_name_owned org.a11y.Bus ||
    tw_did_not_start "the accessibility bus launcher on display $DISPLAY"
}

tw_window_manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= '
}
tw_start_window_manager() {
  local pid
  mkdir -m 700 "$work/openbox-config"
  tw_logs+=("openbox|$work/openbox.log")
  XDG_CONFIG_HOME="$work/openbox-config" openbox >"$work/openbox.log" 2>&1 &
  pid=$!
  stop_at_exit "$pid"
  # Ready once it manages the screen and has told its work area.
  tw_wait_until 60 "$pid" tw_window_manager_ready || tw_did_not_start "openbox on display $DISPLAY"
}

use_own_display() {
  local size=${1:?usage: use_own_display WIDTHxHEIGHT [OPTION...]} option
  local session_bus=0 accessibility_bus=0 window_manager=0
  shift
  for option in "$@"; do
    case $option in
      --session-bus) session_bus=1 ;;
      --accessibility-bus) session_bus=1 accessibility_bus=1 ;;
      --window-manager) window_manager=1 ;;
      *)
        echo "use_own_display: unknown option $option" >&2
        exit 2
        ;;
    esac
  done
  [ -n "$work" ] || { echo "use_own_display: make_work_dir first" >&2; exit 2; }

  tw_need Xvfb xauth xprop
  tw_start_xvfb "$size"
  if [ "$session_bus" = 1 ]; then
    tw_need dbus-daemon dbus-send
    tw_start_session_bus
  fi
  if [ "$accessibility_bus" = 1 ]; then
    tw_start_accessibility_bus
  fi
  if [ "$window_manager" = 1 ]; then
    tw_need openbox
    tw_start_window_manager
  fi
}
