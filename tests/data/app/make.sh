#!/usr/bin/env bash
# Makes the app tests' fixtures: the play-through game's INI source and its readme, both in
# Windows-1250 with CR LF line ends, from the UTF-8 texts beside this script. The tests
# encipher the INI themselves.
set -euo pipefail
cd "$(dirname "$0")"
iconv -f UTF-8 -t CP1250 playthrough.utf8.txt | sed 's/$/\r/' > playthrough.ini
iconv -f UTF-8 -t CP1250 readme.utf8.txt | sed 's/$/\r/' > Readme.txt
