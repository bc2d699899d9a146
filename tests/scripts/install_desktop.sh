#!/usr/bin/env bash
# Installs the built tree into a fresh prefix and checks the desktop integration: the programs,
# the launcher entry (accepted by desktop-file-validate), the file types of games and skins
# (registered with shared-mime-info, so a double click on a .mud opens the player), the
# hicolor icons, the AppStream metadata (accepted by appstreamcli), the manual pages, the bash
# completions, and the demo under the data directory, which the installed tool then plays.
# Usage: install_desktop.sh TOOL BUILD_DIR (the build is already done). Skipped (77) when the
# player is not built.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
build=${2:?usage: install_desktop.sh TOOL BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
# Without the player (TW_BUILD_GUI=OFF) there is no desktop program to install.
if [ ! -x "$build/src/app/talewright" ]; then
  skip "the player is not built here"
fi
make_work_dir
prefix=$work/prefix
need_file() {
  [ -f "$prefix/$1" ] || fail "not installed: $1"
}

env -u DESTDIR cmake --install "$build" --prefix "$prefix" >/dev/null

# Programs.
for program in talewright talewright-tool; do
  [ -x "$prefix/bin/$program" ] || fail "program not installed: bin/$program"
done

# Launcher entry, named after the program's id.
id=io.github.talewright.reader
desktop="$prefix/share/applications/$id.desktop"
need_file "share/applications/$id.desktop"
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
  grep -qx 'Exec=talewright %f' "$desktop" || fail "Exec is not 'talewright %f'"
  grep -qx 'MimeType=application/x-talewright-game;' "$desktop" || fail "MimeType does not name the game type"
  grep -qx 'Icon=talewright' "$desktop" || fail "Icon is not talewright"
fi

# File types: the package file, and the database that update-mime-database builds from it.
need_file share/mime/packages/talewright.xml
mime="$prefix/share/mime"
[ -f "$mime/globs2" ] || update-mime-database "$mime" >/dev/null 2>&1 || true
for pair in 'application/x-talewright-game:\*\.mud' 'application/x-talewright-skin:\*\.ski'; do
  grep -Eq ":$pair(:|$)" "$mime/globs2" 2>/dev/null || fail "no glob in the MIME database: $pair"
done
[ -f "$mime/application/x-talewright-game.xml" ] || fail "the game type is not in the MIME database"

# Icons: the right pixel size in each hicolor folder, and the scalable one.
for size in 32 48 128; do
  icon="share/icons/hicolor/${size}x${size}/apps/talewright.png"
  need_file "$icon"
  if [ -f "$prefix/$icon" ]; then
    got=$(identify -format '%wx%h' "$prefix/$icon")
    [ "$got" = "${size}x${size}" ] || fail "$icon is $got"
  fi
done
need_file share/icons/hicolor/scalable/apps/talewright.svg
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/talewright.svg" 2>/dev/null ||
  fail "the scalable icon is no SVG"

# AppStream metadata: the same id, launching the desktop entry, the project's version as its
# newest release. appstreamcli checks it without the network.
metainfo="share/metainfo/$id.metainfo.xml"
need_file "$metainfo"
if [ -f "$prefix/$metainfo" ]; then
  grep -q "<id>$id</id>" "$prefix/$metainfo" || fail "the metainfo's id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
  version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  newest=$(grep -o '<release version="[^"]*"' "$prefix/$metainfo" | head -n 1 | cut -d '"' -f 2)
  [ "$newest" = "$version" ] ||
    fail "the metainfo's newest release is '$newest', the project version $version"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/$metainfo" >"$prefix/validate.txt" 2>&1 ||
      fail "appstreamcli rejects the metainfo: $(cat "$prefix/validate.txt")"
  fi
fi

# Manual pages and bash completions, where man and bash-completion look.
for program in talewright talewright-tool; do
  need_file "share/man/man6/$program.6"
  need_file "share/bash-completion/completions/$program"
done

# The demo, with its media and its skin.
demo=share/talewright/demo
for file in demo.mud demo-jesien.mud Readme.txt media/mlyn.jpg media/kapliczka.bmp \
            media/latarnia.ico media/kolo.gif media/karczmarz.wav media/melodia.mid \
            media/ikona-klucz.ico skin/jesien.ski; do
  need_file "$demo/$file"
done

# The installed tool plays the installed demo to an ending, its media all found.
if [ -x "$prefix/bin/talewright-tool" ] && [ -f "$prefix/$demo/demo.mud" ]; then
  mkdir -m 700 "$work/run"
  printf '3\nend\nno\n' > "$work/moves.txt"
  for game in demo.mud demo-jesien.mud; do
    out=$(cd "$work" && TMPDIR="$work" XDG_RUNTIME_DIR="$work/run" \
      "$prefix/bin/talewright-tool" play "$prefix/$demo/$game" --script "$work/moves.txt" 2>&1) ||
      fail "the installed tool fails to play $game"
    for expected in '[music: media/melodia.mid]' '[readme enabled]' '[picture: media/dom.jpg]' \
                    '[sound: media/dobranoc.wav]' '== node Dom =='; do
      grep -qF -- "$expected" <<<"$out" || fail "$game: no '$expected' in the play-through"
    done
    if grep -q '\[error\]' <<<"$out"; then fail "$game: errors in the play-through"; fi
  done
fi

# The installed player finds its metafile helper in libexec and shows a WMF with it.
need_file libexec/talewright/talewright-metafile-helper
if [ -x "$prefix/bin/talewright" ] && [ -x "$prefix/bin/talewright-tool" ]; then
  mkdir -p "$work/metafile"
  cp "$TW_TEST_DATA/media/hall.wmf" "$work/metafile/hall.wmf"
  printf '[Projekt]\r\nNazwa=Metafile\r\n[Start]\r\nTyp=E\r\nRys=hall.wmf\r\nOC=1\r\nO_0=x\r\n' \
    >"$work/metafile/game.ini"
  "$prefix/bin/talewright-tool" encode "$work/metafile/game.ini" "$work/metafile/game.mud"
  shown=$(cd "$work" && TMPDIR="$work" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" \
    QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/talewright" \
    --screenshot "$work/metafile/shot.png" "$work/metafile/game.mud" 2>&1) ||
    fail "the installed player fails on a game with a metafile"
  if grep -q "Metafile is not valid" <<<"$shown"; then
    fail "the installed player cannot decode a metafile: $shown"
  fi
fi

finish "install: programs, launcher, file types, icons, metainfo, manual pages, completions and demo in place"
