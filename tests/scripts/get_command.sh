#!/usr/bin/env bash
# talewright-tool get: every form of the command on a small plain INI file written here, with
# the exit statuses 0 (value printed), 1 (failure) and 2 (wrong usage).
# Usage: get_command.sh TOOL_PATH BUILD_DIR
set -u
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
make_work_dir

ini=$work/fixture.ini
# Windows-1250 bytes: \xA3\xF3d\x9F is "Łódź" in the section name, \xB9 is "ą" in a value.
printf '%b' \
  'ignored=before any section\r\n' \
  '[Start]\r\n' \
  '  Typ  =  S  \r\n' \
  'Empty=\r\n' \
  'Quoted="a b"\r\n' \
  'Formula=a=b=c\r\n' \
  'Hex=0x1F\r\n' \
  'Neg=-12\r\n' \
  'Words=12 px\r\n' \
  'Flag=0\r\n' \
  'Flag=1\r\n' \
  'Bare line\r\n' \
  '[Old]\r\n' \
  'OnlyHere=1\r\n' \
  '[\xA3\xF3d\x9F]\r\n' \
  'Miasto=Gda\xF1sk \xB9\r\n' \
  '[old]\r\n' \
  'Other=2\r\n' >"$ini"

# expect NAME STATUS EXPECTED_STDOUT ARGS...: runs `tool get ARGS` and compares.
expect() {
  local name=$1 status=$2 want=$3
  shift 3
  local got rc
  got=$("$tool" get "$@" 2>"$work/stderr")
  rc=$?
  if [ "$rc" != "$status" ] || [ "$got" != "$(printf '%b' "$want")" ]; then
    fail "$name: status $rc (want $status), output [$got] (want [$(printf '%b' "$want")])"
    sed 's/^/  stderr: /' "$work/stderr" >&2
  fi
}

# expect_stderr NAME PATTERN: the last run's standard error must match PATTERN (grep -E).
expect_stderr() {
  if ! grep -Eq -- "$2" "$work/stderr"; then
    fail "$1: stderr does not match /$2/:"
    sed 's/^/  stderr: /' "$work/stderr" >&2
  fi
}

expect value_not_trimmed 0 'S' "$ini" Start Typ
expect section_case_sensitive 0 'S' "$ini" START typ
expect default_used_for_empty_value 0 '' "$ini" Start Empty fallback
expect default_ignored_for_missing_key 0 'fallback' "$ini" Start Missing fallback
expect missing_default_not_empty 0 '' "$ini" Start Missing
expect lines_before_header_read 0 'none' "$ini" Start ignored none
expect quotes_stripped 0 '"a b"' "$ini" Start Quoted
expect value_cut_at_second_equals 0 'a=b=c' "$ini" Start Formula
expect earlier_duplicate_section_read 0 'gone' "$ini" OLD OnlyHere gone
expect polish_case_sensitive 0 'Gda\xF1sk \xB9' "$ini" "$(printf '\xB3\xD3D\x8F')" MIASTO
expect raw_bytes_converted 0 'Gda\xF1sk \xB9' "$ini" "$(printf '\xA3\xF3d\x9F')" Miasto
expect utf8_section_name_typed_in_a_terminal 0 'Gda\xF1sk \xB9' "$ini" "Łódź" Miasto
expect utf8_section_name_in_other_letter_case 0 'Gda\xF1sk \xB9' "$ini" "ŁÓDŹ" miasto

expect int_hex_not_converted 0 '31' --int 5 "$ini" Start Hex
expect int_sign_lost 0 '-12' "$ini" Start Neg --int 5
expect int_garbage_not_defaulted 0 '5' --int 5 "$ini" Start Words
expect int_missing_not_defaulted 0 '-7' --int -7 "$ini" Start Missing
expect bool_first_duplicate_read 0 '1' --bool 0 "$ini" Start Flag
expect bool_default_not_printed 0 '1' --bool 1 "$ini" Start Missing
expect bool_garbage_not_defaulted 0 '0' --bool 0 "$ini" Start Typ
expect exists_empty_value_missed 0 '1' --exists "$ini" Start Empty
expect exists_bare_line_taken_as_key 0 '0' --exists "$ini" Start 'Bare line'
expect exists_missing_section_found 0 '0' --exists "$ini" Nowhere Typ

expect missing_file_not_failing 1 '' "$work/no-such.ini" Start Typ
expect_stderr missing_file_not_named "^Cannot open file .*no-such\.ini.*\.$"
expect missing_game_file_not_failing 1 '' "$work/no-such.MUD" Start Typ
printf 'short' >"$work/short.Mud"
expect short_game_file_read_as_text 1 '' "$work/short.Mud" Start Typ
expect_stderr short_game_file_message "^Invalid file format\.$"

expect no_arguments_accepted 2 ''
expect too_few_arguments_accepted 2 '' "$ini" Start
expect too_many_arguments_accepted 2 '' "$ini" Start Typ d extra
expect default_with_int_accepted 2 '' --int 1 "$ini" Start Typ d
expect int_without_value_accepted 2 '' "$ini" Start Typ --int
expect bad_int_default_accepted 2 '' --int twelve "$ini" Start Typ
expect bad_bool_default_accepted 2 '' --bool 2 "$ini" Start Typ
expect two_kinds_accepted 2 '' --exists --int 1 "$ini" Start Typ
expect unknown_option_accepted 2 '' --verbose "$ini" Start Typ
expect_stderr usage_not_shown '^usage: talewright-tool get '

# A game file deciphers before it is read, whatever the letter case of its extension; the
# encode command makes one from the same fixture.
if "$tool" encode "$ini" "$work/game.MuD" 2>/dev/null; then
  expect game_file_not_deciphered 0 'S' "$work/game.MuD" Start Typ
  cp "$work/game.MuD" "$work/game.txt"
  expect other_extension_deciphered 0 'none' "$work/game.txt" Start Typ none
else
  echo "note: no encode command; game-file cases skipped"
fi

finish "all get cases passed"
