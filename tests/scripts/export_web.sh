#!/usr/bin/env bash
# talewright-tool export-web on real files: the demo exported and its folder checked (the page,
# the script against decode, the digest against sha256sum, the skin's layout and pictures, every
# medium); a game with a WMF and an EMF picture, MIDI music and an ADPCM wave (made with sox)
# gets each converted into what browsers play; hostile media names never bring a file from
# outside the game's folder nor write outside OUTDIR; an OUTDIR that is no earlier export is
# refused. The page's files come from a stand-in folder: the browser tests use the real ones.
# Usage: export_web.sh TOOL BUILD_DIR
set -uo pipefail
# shellcheck source=lib/prelude.sh
source "$(dirname "$0")/lib/prelude.sh"
tool=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
data=$here/../data/media
for program in python3 identify convert sox soxi fluidsynth oggenc fc-match; do
  command -v "$program" >/dev/null || skip "$program is missing"
done
make_work_dir
export TMPDIR=$work
cd "$work" || exit 1

engine=$work/engine
mkdir "$engine"
for file in index.html talewright-page.js talewright-page.css talewright-engine.js \
  talewright-engine.wasm; do
  echo "stand-in $file" > "$engine/$file"
done

# json FILE EXPRESSION: the Python expression's value over the JSON file's contents `g`.
json() {
  python3 -c 'import json, sys; g = json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$1" "$2"
}

# --- The demo.
if ! "$tool" export-web "$root/demo/demo.mud" demo-web --engine "$engine" > demo.out 2> demo.err; then
  fail "the demo's export failed: $(cat demo.err)"
fi
[ -s demo.out ] && fail "the demo's export reported: $(cat demo.out)"
for file in index.html talewright-page.js talewright-page.css talewright-engine.js \
  talewright-engine.wasm .talewright-web-export game.json game/script.gz skin/mask.png \
  skin/background.jpg; do
  [ -f "demo-web/$file" ] || fail "the demo's export has no $file"
done
"$tool" decode "$root/demo/demo.mud" demo.ini
gzip -dc demo-web/game/script.gz | cmp -s - demo.ini || fail "game/script.gz is not the plain script"
[ "$(json demo-web/game.json 'g["game"]["sha256"]')" = "$(sha256sum < "$root/demo/demo.mud" | cut -c1-64)" ] ||
  fail "the digest is not the game file's SHA-256"
[ "$(json demo-web/game.json 'len(g["layout"]["controls"])')" = 26 ] || fail "not every control is laid out"
[ "$(json demo-web/game.json '(g["layout"]["width"], g["layout"]["height"])')" = "(685, 381)" ] ||
  fail "the default skin's window is not 685 x 381"
# The mask: the window's outline as alpha, opaque inside, transparent in the corner.
[ "$(convert demo-web/skin/mask.png -alpha extract -format '%w %h %[fx:p{0,0}] %[fx:p{342,190}]' info:)" = "685 381 0 1" ] ||
  fail "the mask is not the window's outline"
# Every picture a control shows is a file of the export.
json demo-web/game.json '"\n".join(p["file"] for c in g["layout"]["controls"] for p in (c["picture"], c["highlight"]) if p and "file" in p)' |
  while read -r file; do [ -f "demo-web/$file" ] || echo "$file"; done > missing.txt
[ -s missing.txt ] && fail "pictures missing: $(cat missing.txt)"
# Every medium of the demo, under its name in the game's folder, with a file that is one.
[ "$(json demo-web/game.json 'len([f for f in g["files"] if "url" in f])')" = 34 ] ||
  fail "not every medium of the demo is exported: $(json demo-web/game.json 'g["files"]')"
[ "$(json demo-web/game.json '[f["fs"] for f in g["files"] if f["role"] == "picture"][0]')" = media/wies.jpg ] ||
  fail "the first picture is not named as found in the game's folder"
[ "$(json demo-web/game.json '[f["url"] for f in g["files"] if f["role"] == "readme"][0]' | xargs -I{} cat demo-web/{} | md5sum)" = "$(md5sum < "$root/demo/Readme.txt")" ] ||
  fail "the readme is not exported as it is"
# The fonts the player draws the skin's Verdana and its own Tahoma with, as fontconfig picks
# them, each with its package's copyright file; one file for both when they fall back alike.
for family in Tahoma Verdana; do
  font=$(json demo-web/game.json "[f['file'] for f in g['fonts'] if f['family'] == '$family'][0]")
  cmp -s "demo-web/$font" "$(fc-match --format '%{file}' "$family:weight=regular:slant=roman")" ||
    fail "$family: the exported font is not the one the player uses"
  licence=$(json demo-web/game.json "[f['licence'] for f in g['fonts'] if f['family'] == '$family'][0]")
  grep -qi copyright "demo-web/$licence" || fail "$family: no licence file beside the font"
done
[ "$(find demo-web/fonts -type f | wc -l)" = "$(json demo-web/game.json 'len({f["file"] for f in g["fonts"]} | {f["licence"] for f in g["fonts"]})')" ] ||
  fail "fonts/ holds other files than the fonts and their licences: $(ls demo-web/fonts)"
# A font that no package of a known free licence installed (here the only font fontconfig
# knows, a copy in a folder of its own) is not shipped, and the export says so once.
mkdir -p own-fonts/fonts own-fonts/cache
cp "$(fc-match --format '%{file}' sans)" own-fonts/fonts/
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
  "$work/own-fonts/fonts" "$work/own-fonts/cache" > own-fonts/fonts.conf
FONTCONFIG_FILE=$work/own-fonts/fonts.conf "$tool" export-web "$root/demo/demo.mud" own-fonts-web \
  --engine "$engine" > own-fonts.out 2>&1 || fail "the export with an unknown font failed"
[ "$(grep -c 'not exported: its licence is not known' own-fonts.out)" = 1 ] ||
  fail "the font of unknown licence is not reported once: $(cat own-fonts.out)"
if [ "$(json own-fonts-web/game.json 'g["fonts"]')" != "[]" ] || [ -e own-fonts-web/fonts ]; then
  fail "a font of unknown licence is shipped"
fi

# Exported again over itself: replaced whole.
echo stale > demo-web/media/stale.txt
"$tool" export-web "$root/demo/demo.mud" demo-web --engine "$engine" > /dev/null 2>&1 ||
  fail "an earlier export is not replaced"
[ -e demo-web/media/stale.txt ] && fail "a file of the earlier export is left"
[ "$(find . -maxdepth 1 -name '.demo-web*' | wc -l)" = 0 ] || fail "a fresh folder is left beside OUTDIR"

# --- An OUTDIR that is no earlier export is refused, and left as it was.
mkdir full && echo mine > full/notes.txt
echo mine > plain-file
ln -s full linked
for outdir in full plain-file linked; do
  if "$tool" export-web "$root/demo/demo.mud" "$outdir" --engine "$engine" > refused.out 2>&1; then
    fail "$outdir: an OUTDIR that is no export is taken"
  fi
  grep -q "is no earlier web export" refused.out || fail "$outdir: unexpected: $(cat refused.out)"
done
if [ "$(cat full/notes.txt)" != mine ] || [ "$(ls full)" != notes.txt ]; then
  fail "a refused OUTDIR was changed"
fi
[ "$(find . -maxdepth 1 -name '.full*' -o -maxdepth 1 -name '.linked*' | wc -l)" = 0 ] ||
  fail "a refused export left a fresh folder"

# --- Media that browsers cannot show: a WMF and an EMF picture, MIDI music, an ADPCM wave.
mkdir -p media-game/media
cp "$data/hall.wmf" media-game/media/Hall.WMF
cp "$data/hall.emf" media-game/media/hall.emf
cp "$data/tune.mid" media-game/media/tune.mid
sox "$data/beep.wav" -e ms-adpcm media-game/media/beep.wav
# A name in Windows-1250 on disk ("młyn", as a game unpacked on Windows keeps it), written in
# capitals in the script: the page's file system gets it in UTF-8.
cp "$data/hall.jpg" "media-game/media/$(printf 'm\263yn').jpg"
printf '[Projekt]\r\nMIDI=media\\TUNE.MID\r\n[Start]\r\nTyp=S\r\nRys=media\\hall.wmf\r\nSnd=media\\beep.wav\r\n[Dalej]\r\nTyp=E\r\nRys=media\\hall.emf\r\n[Mlyn]\r\nTyp=E\r\nRys=media\\M\243YN.JPG\r\n' > media.ini
"$tool" encode media.ini media-game/media.mud
if ! "$tool" export-web media-game/media.mud media-web --engine "$engine" > media.out 2> media.err; then
  fail "the media game's export failed: $(cat media.err)"
fi
# The metafile decoder is built with the player; a build without it (the sanitizers' build)
# reports each metafile, as the tool finds no decoder beside it.
if [ -x "$build/src/app/talewright-metafile-helper" ]; then
  metafiles=decoded
  [ -s media.out ] && fail "the media game's export reported: $(cat media.out)"
else
  metafiles=reported
  [ "$(grep -c 'the metafile decoder (talewright-metafile-helper) could not be started' media.out)" = 2 ] ||
    fail "without the decoder, the export did not report both metafiles: $(cat media.out)"
fi
url() {  # url FS: the exported file of the medium the game's folder holds as FS
  json media-web/game.json "[f.get('url', '') for f in g['files'] if f['fs'] == '$1'][0]"
}
for fs in media/Hall.WMF media/hall.emf; do
  [ "$metafiles" = decoded ] || break
  # hall: a red rectangle of 40 x 20, opaque inside, its antialiased edge partly transparent.
  [ "$(identify -format '%m %w %h' "media-web/$(url $fs)")" = "PNG 40 20" ] || fail "$fs: no PNG of 40 x 20"
  [ "$(convert "media-web/$(url $fs)" -format '%[hex:p{20,10}]' info:)" = "FF0000FF" ] ||
    fail "$fs: not the metafile's pixels"
done
music=media-web/$(url media/tune.mid)
[ "$(soxi -t "$music")" = vorbis ] || fail "the MIDI music is not Ogg Vorbis"
[ "$(json media-web/game.json "[f['loopFrames'] for f in g['files'] if f['role'] == 'music'][0]")" = "$(soxi -s "$music")" ] ||
  fail "the loop point is not where the rendered music ends"
cmp -s "media-web/$(url media/młyn.jpg)" "$data/hall.jpg" || fail "the Windows-1250 name is not exported as UTF-8"
sound=media-web/$(url media/beep.wav)
[ "$(soxi -e "$sound")" = "Signed Integer PCM" ] || fail "the ADPCM wave is not PCM: $(soxi -e "$sound")"
[ "$(soxi -s "$sound")" = "$(soxi -s media-game/media/beep.wav)" ] || fail "the PCM wave has another length"

# --- Built-in pictures, drawn by the player's own code at build time (a build without the
# player has none): a skin picture that is no picture gives its button the built-in face, and
# the item placeholder is there for items without an icon. The face: white on its top-left
# edge, silver inside; the placeholder: a chest with the white around it transparent.
if [ -x "$build/src/app/talewright" ]; then
  mkdir faces-game
  printf '[Skin]\r\nEn=1\r\n[P1]\r\nT=1\r\nL=5\r\nMP1=00\r\n' > faces.ini
  "$tool" skin-pack faces.ini faces-game/faces.ski
  printf '[Projekt]\r\nSkin=faces.ski\r\n[Start]\r\nTyp=E\r\n' > faces-game.ini
  "$tool" encode faces-game.ini faces-game/faces.mud
  "$tool" export-web faces-game/faces.mud faces-web --engine "$engine" > /dev/null 2> faces.err ||
    fail "the export of a skin with a broken picture failed: $(cat faces.err)"
  face=faces-web/$(json faces-web/game.json '[c["picture"]["file"] for c in g["layout"]["controls"] if c["name"] == "Choice1"][0]')
  [ "$(json faces-web/game.json '[c["picture"]["builtin"] for c in g["layout"]["controls"] if c["name"] == "Choice1"][0]')" = BUT1 ] ||
    fail "the broken picture does not fall back to the built-in face"
  [ "$(convert "$face" -format '%m %w %h %[hex:p{0,0}] %[hex:p{13,12}]' info: 2>&1)" = "PNG 27 25 FFFFFF C0C0C0" ] ||
    fail "the built-in face is not drawn as the player draws it: $(identify "$face" 2>&1)"
  placeholder=faces-web/$(json faces-web/game.json 'g["layout"]["placeholder"]')
  [ "$(convert "$placeholder" -format '%m %w %h %[fx:p{0,0}.a] %[fx:p{16,20}.a]' info: 2>&1)" = "PNG 32 32 0 1" ] ||
    fail "the item placeholder is not the player's transparent chest"
fi

# --- Hostile names: none brings the secret beside the game's folder into OUTDIR, and nothing
# is written outside OUTDIR. Each line: a picture name, and what the report says of it.
mkdir -p hostile/inside hostile/game/media
convert -size 4x4 xc:green hostile/secret.jpg
cp hostile/secret.jpg hostile/game/media/own.jpg
ln -s ../../secret.jpg hostile/game/media/link.jpg
ln -s ../.. hostile/game/media/up
cases=(
  '..\secret.jpg|a path out of the game'"'"'s folder'
  '../secret.jpg|a path out of the game'"'"'s folder'
  'media\..\..\secret.jpg|a path out of the game'"'"'s folder'
  "$work/hostile/secret.jpg|an absolute path"
  '\secret.jpg|an absolute path'
  'C:\secret.jpg|a path on a Windows drive'
  'media\link.jpg|a link out of the game'"'"'s folder'
  'media\up\secret.jpg|a link out of the game'"'"'s folder'
)
{
  printf '[Projekt]\r\nSkin=../secret.jpg\r\n[Start]\r\nTyp=E\r\nRys=media\\own.jpg\r\n'
  for i in "${!cases[@]}"; do
    printf '[N%s]\r\nTyp=E\r\nRys=%s\r\n' "$i" "${cases[$i]%%|*}"
  done
} > hostile.ini
"$tool" encode hostile.ini hostile/game/hostile.mud
touch before
"$tool" export-web hostile/game/hostile.mud hostile-web --engine "$engine" > hostile.out 2> hostile.err ||
  fail "the hostile game's export failed: $(cat hostile.err)"
for entry in "${cases[@]}"; do
  grep -qF "picture \"${entry%%|*}\": not exported: ${entry#*|}" hostile.out ||
    fail "${entry%%|*}: not reported as \"${entry#*|}\""
done
grep -qF 'skin "../secret.jpg": not exported' hostile.out || fail "the skin out of the folder is taken"
copies=0
while read -r file; do
  cmp -s "$file" hostile/secret.jpg && copies=$((copies + 1))
done < <(find hostile-web -type f)
[ "$copies" = 1 ] || fail "the secret is exported $copies times; only media/own.jpg has its bytes"
written=$(find "$work" -newer before -not -path "$work/hostile-web*" -not -name '*.out' -not -name '*.err' -type f)
[ -z "$written" ] || fail "written outside OUTDIR: $written"

finish "export-web writes the demo, converts media, keeps hostile names inside OUTDIR"
