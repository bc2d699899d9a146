#!/usr/bin/env bash
# Installs everything that building, testing and running Talewright Reader needs on Debian 12
# or later. Packages that are already installed are skipped, so a second run costs nothing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang-format
  shellcheck  # scripts/check-shell.sh, one of the checks of scripts/test.sh
  # tests, benchmarks and fuzzing (libFuzzer comes with clang's runtime)
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # formats
  zlib1g-dev libssl-dev openssl
  # pictures and metafiles
  libjpeg-dev libgif-dev libwmf-dev libemf2svg-dev
  fonts-urw-base35  # the metafile renderer needs its standard fonts to start
  libseccomp-dev  # the metafile decoder process shuts itself off from files and the network
  # windows
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  # the player's own speech: Qt TextToSpeech (its CMake files need the QML integration's),
  # the speech-dispatcher plug-in and a Polish voice
  qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher
  speech-dispatcher-espeak-ng
  # sound and music
  libsdl2-dev libsdl2-mixer-dev libfluidsynth3 timgm6mb-soundfont
  # fonts that the skins' fonts fall back to (start-up sets fontconfig up itself)
  fontconfig libfontconfig-dev fonts-dejavu fonts-liberation
  # desktop tests and integration
  xvfb xauth x11-utils xdotool openbox desktop-file-utils shared-mime-info
  # the screen-reader tests: a session bus, the accessibility bus and its Python bindings, the
  # Orca screen reader, and the Polish locale that a Polish desktop has
  dbus at-spi2-core python3-pyatspi orca locales
  # Qt's own translations, for the toolkit's dialogs in the desktop's language
  qt6-translations-l10n
  # the Debian package (scripts/make-deb.sh) and its checks: build, lint, metadata, manual
  # pages, shell completion
  debhelper dpkg-dev lintian appstream man-db bash-completion
  # authors' tools and the tools that make test data and demo media; export-web synthesises
  # MIDI music with fluidsynth and encodes it with oggenc (vorbis-tools)
  graphviz zip unzip p7zip-full imagemagick sox espeak-ng python3 fluidsynth vorbis-tools
  # the engine built for the browser (scripts/build-web.sh; emscripten brings node and its
  # libraries prebuilt) and the browser that its tests drive
  emscripten chromium
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

# npm, for the browser build's pinned packages. It comes with the node of nodesource, which
# Debian's npm package conflicts with: that is installed only where no npm command exists.
if ! command -v npm >/dev/null; then
  echo "Installing: npm"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends npm
fi

# The Polish UTF-8 locale, which the screen reader needs for its role names in Polish.
if ! locale -a 2>/dev/null | grep -qix 'pl_PL.utf8'; then
  echo "Generating the pl_PL.UTF-8 locale"
  "${as_root[@]}" localedef -i pl_PL -f UTF-8 pl_PL.UTF-8
fi
