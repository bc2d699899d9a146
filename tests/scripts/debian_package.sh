#!/usr/bin/env bash
# The Debian package as scripts/make-deb.sh builds it: the files it holds (programs, demo,
# desktop entry, file types, icons, metainfo, manual pages, completions, and the web page and
# engine where emscripten is installed) and nothing outside /usr; its dependencies; lintian
# finds no error and no warning that debian/ does not override with a reason; appstreamcli
# accepts its metadata; unpacked with dpkg -x into a temporary root, its tool plays the demo
# to an ending and exports it for the web with the unpacked engine.
# As root (as in CI) it is also installed with apt-get: the installed player takes a screenshot
# of the installed demo under Xvfb, man finds the pages, bash-completion the completions, the
# desktop knows the file types; apt-get purge then leaves no file behind. A package that this
# test installed is purged however the test ends, and, should the test have been killed, at
# the start of its next run.
# Usage: debian_package.sh TOOL BUILD_DIR. Skipped (77) without the packaging tools.
set -euo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
build=$(cd "${2:?usage: debian_package.sh TOOL BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)

missing=()
for command in dpkg-buildpackage dh dpkg-deb lintian appstreamcli desktop-file-validate; do
  command -v "$command" >/dev/null || missing+=("$command")
done
if [ ${#missing[@]} -ne 0 ]; then
  skip "the packaging tools are missing (${missing[*]}); scripts/install-deps.sh brings them"
fi

out="$build/debian-package"
marker="$out/installed-by-test"  # exists while the package that this test installed may be on the machine
mkdir -p "$out"
make_work_dir
purge() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 talewright \
    >"$work/purge.log" 2>&1
}
purge_what_this_test_installed() {
  if [ -f "$marker" ]; then
    purge || cat "$work/purge.log" >&2
    rm -f "$marker"
  fi
}
at_exit purge_what_this_test_installed
trap 'exit 130' INT TERM

if [ -f "$marker" ] && [ "$(id -u)" -eq 0 ]; then
  echo "purging the package that a killed run of this test left installed"
  purge || cat "$work/purge.log" >&2
  rm -f "$marker"
fi

# 1. Build. A compiler cache, when the machine has one, spares repeated runs the compile.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
if ! TW_DEB_NO_INSTALL=1 "$root/scripts/make-deb.sh" "$out" >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "FAIL: scripts/make-deb.sh failed (whole log: $out/build.log)" >&2
  exit 1
fi
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
deb=$(ls "$out"/talewright_"$version"_*.deb)
changes=$(ls "$out"/talewright_"$version"_*.changes)

# 2. What the package holds.
id=io.github.talewright.reader
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||; /^$/d' >"$work/files"
for file in usr/games/talewright usr/games/talewright-tool \
            usr/libexec/talewright/talewright-metafile-helper \
            usr/share/talewright/demo/demo.mud usr/share/talewright/demo/demo-jesien.mud \
            usr/share/talewright/demo/Readme.txt usr/share/talewright/demo/media/mlyn.jpg \
            usr/share/talewright/demo/media/melodia.mid usr/share/talewright/demo/skin/jesien.ski \
            "usr/share/applications/$id.desktop" usr/share/mime/packages/talewright.xml \
            usr/share/icons/hicolor/32x32/apps/talewright.png \
            usr/share/icons/hicolor/48x48/apps/talewright.png \
            usr/share/icons/hicolor/128x128/apps/talewright.png \
            usr/share/icons/hicolor/scalable/apps/talewright.svg \
            "usr/share/metainfo/$id.metainfo.xml" \
            usr/share/man/man6/talewright.6.gz usr/share/man/man6/talewright-tool.6.gz \
            usr/share/bash-completion/completions/talewright \
            usr/share/bash-completion/completions/talewright-tool \
            usr/share/doc/talewright/copyright usr/share/doc/talewright/changelog.gz; do
  grep -qx -- "$file" "$work/files" || fail "the package lacks $file"
done
# The web page and engine, which the package carries when emscripten built them.
web_files=(index.html talewright-page.js talewright-page.css talewright-engine.js talewright-engine.wasm)
if command -v emcc >/dev/null; then
  for file in "${web_files[@]}"; do
    grep -qx -- "usr/share/talewright/web/$file" "$work/files" || fail "the package lacks the web page's $file"
  done
fi
# Nothing outside /usr, and no cache that the machine's own tools build from the files above.
outside=$(grep -v '^usr/' "$work/files" || true)
[ -z "$outside" ] || fail "the package has files outside /usr: ${outside//$'\n'/ }"
if grep -E '^usr/share/mime/[^p]|mimeinfo\.cache|icon-theme\.cache' "$work/files"; then
  fail "the package holds caches of the desktop's databases"
fi

# 3. Its control data.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = talewright ] || fail "the package is called $(field Package)"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), not $version"
[ "$(field Section)" = games ] || fail "the package's section is $(field Section)"
for dependency in timgm6mb-soundfont qt6-qpa-plugins libqt6widgets6 libsdl2-mixer-2.0-0 \
                  libjpeg62-turbo libgif7 libssl3 zlib1g; do
  field Depends | tr ',' '\n' | grep -q "^ *$dependency\b" ||
    fail "the package does not depend on $dependency"
done

# 4. lintian: no error, and no warning without an override that gives its reason.
# The whole upload (.changes: both packages and the .buildinfo); overrides show with their
# reasons.
echo "lintian:"
lintian_status=0
lintian --fail-on error,warning --display-info --pedantic --show-overrides "$changes" \
  >"$work/lintian.txt" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || echo "(nothing to report)"
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings (exit status $lintian_status)"

# 5. Unpacked into a temporary root.
unpacked="$work/root"
dpkg-deb -x "$deb" "$unpacked"
echo "appstreamcli:"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
desktop-file-validate "$unpacked/usr/share/applications/$id.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
for program in talewright talewright-tool; do
  printed=$("$unpacked/usr/games/$program" --version 2>&1) || true
  [ "$printed" = "$program $version" ] || fail "unpacked $program --version prints '$printed'"
done

# The unpacked tool plays the unpacked demo to its winning end.
play_demo() {  # play_demo TOOL DEMO_DIR
  mkdir -p "$work/tmp" "$work/run" && chmod 700 "$work/run"
  grep -v '^#' "$root/tests/golden/demo_win/moves.txt" >"$work/moves.txt"
  (cd "$work" && env -u DISPLAY TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" \
    "$1" play "$2/demo.mud" --script "$work/moves.txt" >"$work/play.txt" 2>&1) ||
    fail "$1 play failed"
  printf 'node: Wyjscie\nscore: 50\nmax: 50\ninventory: Latarnia|Sakiewka\n' >"$work/want.txt"
  tail -n 4 "$work/play.txt" | diff -u "$work/want.txt" - ||
    fail "$1 did not play $2/demo.mud to its winning end"
  if grep -q '^\[error\]' "$work/play.txt"; then
    fail "errors while playing $2/demo.mud: $(grep '^\[error\]' "$work/play.txt")"
  fi
}
play_demo "$unpacked/usr/games/talewright-tool" "$unpacked/usr/share/talewright/demo"
# The unpacked tool finds the unpacked web engine, or says that there is none.
if grep -qx usr/share/talewright/web/talewright-engine.js "$work/files"; then
  (cd "$work" && "$unpacked/usr/games/talewright-tool" export-web \
    "$unpacked/usr/share/talewright/demo/demo.mud" "$work/demo-web" >/dev/null 2>"$work/web.log") ||
    fail "the unpacked tool does not export the demo for the web: $(cat "$work/web.log")"
  for file in "${web_files[@]}"; do
    cmp -s "$unpacked/usr/share/talewright/web/$file" "$work/demo-web/$file" ||
      fail "the unpacked tool's web export has another $file"
  done
elif "$unpacked/usr/games/talewright-tool" export-web "$unpacked/usr/share/talewright/demo/demo.mud" \
  "$work/demo-web" >"$work/web.log" 2>&1 || ! grep -q "web engine is not installed" "$work/web.log"; then
  fail "the unpacked tool without a web engine does not say so: $(cat "$work/web.log")"
fi

# 6. Installed on this machine, as root only.
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "not root: installing, the installed screenshot and purging are left out"
elif dpkg-query -W -f='${db:Status-Abbrev}' talewright 2>/dev/null | grep -q '^.i'; then
  echo "talewright is already installed on this machine; left as it is, without the install checks"
else
  # Every file of the machine before (apt's and dpkg's own records aside).
  snapshot() {
    find /usr /etc /opt /var -xdev \( -path /var/lib/apt -o -path /var/lib/dpkg -o \
      -path /var/cache -o -path /var/log -o -path /var/tmp -o -path /var/mail \) -prune \
      -o -print 2>/dev/null | sort
  }
  snapshot >"$work/before"
  touch "$marker"
  chmod 755 "$work"  # apt's unprivileged downloader reads the package from here
  cp "$deb" "$work/"
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "$work/$(basename "$deb")" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    fail "apt-get install of the package failed"
  else
    echo "installed with apt-get"
    # The installed player's screenshot of the installed demo, on a real X server.
    demo=/usr/share/talewright/demo
    use_own_display 1280x800
    if QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" \
      timeout 60 /usr/games/talewright --screenshot "$work/shot.png" "$demo/demo.mud" \
      >"$work/shot.log" 2>&1; then
      size=$(identify -format '%wx%h' "$work/shot.png" 2>/dev/null || echo none)
      [ "$size" = 685x381 ] || fail "the installed player's screenshot is $size, not 685x381"
    else
      fail "the installed player's screenshot failed: $(cat "$work/shot.log")"
    fi
    play_demo /usr/games/talewright-tool "$demo"

    # man finds both pages, unless dpkg is told to leave manual pages out on this machine.
    if grep -qs '^path-exclude=\?/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
      echo "this machine's dpkg leaves manual pages out; man -w not checked"
    else
      for page in talewright talewright-tool; do
        found=$(man -w "$page" 2>&1) || true
        [ "$found" = "/usr/share/man/man6/$page.6.gz" ] || fail "man -w $page: $found"
      done
    fi
    # bash-completion loads the completions on first use.
    for program in talewright talewright-tool; do
      bash --norc -c "source /usr/share/bash-completion/bash_completion
        __load_completion $program && complete -p $program" >/dev/null 2>&1 ||
        fail "bash-completion does not find the completion of $program"
    done
    # The triggers registered the file types and the entry that opens games.
    grep -q ':application/x-talewright-game:\*\.mud' /usr/share/mime/globs2 ||
      fail "the MIME database does not know .mud games"
    grep -q "^application/x-talewright-game=.*$id.desktop" /usr/share/applications/mimeinfo.cache ||
      fail "the desktop does not know that $id.desktop opens games"
  fi

  if ! purge; then
    cat "$work/purge.log" >&2
    fail "apt-get purge talewright failed"
  fi
  rm -f "$marker"
  if dpkg-query -W -f='${db:Status-Abbrev}' talewright 2>/dev/null | grep -qv '^un\|^$'; then
    fail "talewright is still known to dpkg after the purge"
  fi
  snapshot >"$work/after"
  comm -13 "$work/before" "$work/after" >"$work/left"
  if [ -s "$work/left" ]; then
    fail "apt-get purge left files behind: $(tr '\n' ' ' <"$work/left")"
  fi
  grep -lsr talewright /usr/share/mime /usr/share/applications/mimeinfo.cache >"$work/mentions" || true
  [ ! -s "$work/mentions" ] || fail "after the purge these still name talewright: $(cat "$work/mentions")"
  echo "purged; nothing left behind"
fi

finish "debian package: built, lintian-clean, valid metadata, demo played from the unpacked package"
