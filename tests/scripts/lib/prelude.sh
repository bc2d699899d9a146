# shellcheck shell=bash
# The shared start of the shell tests: tests/scripts/*.sh and tests/golden/run-golden.sh source
# it first. It leaves the shell options alone, so each script keeps its own `set` line.
#
#   make_work_dir    sets $work to a fresh private directory, removed when the script exits,
#                    and points XDG_DATA_HOME and XDG_CONFIG_HOME into it, so that the
#                    programs' saves stay there and no settings of the user's reach them
#   at_exit COMMAND  runs COMMAND when the script exits, before $work is removed
#   fail MESSAGE     reports one failure on standard error and counts it in $failures
#   finish SUMMARY   exits 1 after "N failure(s)" when anything failed, else prints SUMMARY
#   start_window_manager
#                    starts openbox with its stock configuration (Alt+F4 closes a window) on
#                    the current display, stopped when the script exits, and waits until it
#                    manages the screen and tells its work area (up to a minute); fails
#                    the script, with what openbox said, otherwise
#   skip REASON      ends the script as skipped (exit 77, which CTest reports as "Skipped"):
#                    it cannot run here (a program is missing, the player is not built)

failures=0
work=""
tw_exit_commands=()

tw_on_exit() {
  local command
  for command in "${tw_exit_commands[@]}"; do
    eval "$command" || true  # cleaning up never changes the script's result
  done
  if [ -n "$work" ]; then
    rm -rf "$work"
  fi
}
trap tw_on_exit EXIT

make_work_dir() {
  work=$(mktemp -d)
  export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
}

at_exit() {
  tw_exit_commands+=("$1")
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

tw_wm_pid=""
tw_window_manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= '
}
start_window_manager() {
  mkdir -p -m 700 "$work/openbox-config"
  XDG_CONFIG_HOME="$work/openbox-config" openbox >"$work/openbox.log" 2>&1 &
  tw_wm_pid=$!
  # shellcheck disable=SC2016  # expanded when the script exits
  at_exit '[ -n "$tw_wm_pid" ] && kill "$tw_wm_pid" 2>/dev/null && wait "$tw_wm_pid" 2>/dev/null'
  # A generous deadline: on a loaded machine (the suite runs tests side by side) openbox has
  # been seen to take more than ten seconds to manage the screen.
  for _ in $(seq 600); do
    tw_window_manager_ready && return 0
    kill -0 "$tw_wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: openbox did not start on display $DISPLAY; it said:" >&2
  cat "$work/openbox.log" >&2
  exit 1
}
