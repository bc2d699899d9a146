#!/usr/bin/env bash
# Installs what is missing, then builds the Debian package talewright (and talewright-dbgsym,
# its debug symbols) with the Debian tools: a clean copy of the sources, then
# `dpkg-buildpackage -us -uc -b` over debian/ (debhelper, CMake, Ninja). The packages,
# .buildinfo and .changes land in OUT_DIR (default build-deb/ in the source tree); older ones
# there are removed first. The web page and engine are built first where emscripten is
# installed, and go into the package.
# Usage: scripts/make-deb.sh [OUT_DIR]
# TW_DEB_NO_INSTALL=1 skips the install step (the package test sets it).
# DEB_BUILD_OPTIONS is passed on (default: "parallel=<cores>"). A compiler launcher such as
# ccache is used when the environment names it in CMAKE_CXX_COMPILER_LAUNCHER and
# CMAKE_C_COMPILER_LAUNCHER, as CMake reads them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-deb}

if [ -z "${TW_DEB_NO_INSTALL:-}" ]; then
  "$root/scripts/install-deps.sh"
fi
missing=()
for command in dpkg-buildpackage dpkg-parsechangelog dh dh_auto_configure cmake ninja; do
  command -v "$command" >/dev/null || missing+=("$command")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "make-deb.sh: missing ${missing[*]}; scripts/install-deps.sh installs the packaging tools" >&2
  exit 1
fi

# The package carries the project's version; debian/changelog must have an entry for it.
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
package_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
if [ "${package_version%-*}" != "$version" ]; then
  echo "make-deb.sh: debian/changelog is at $package_version, the project at $version;" \
    "add an entry for $version (dch -v $version)" >&2
  exit 1
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
# The copy lives at the same path on every run, so that a compiler cache finds its objects.
work="$out/.work"
source_dir="$work/talewright-$version"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$source_dir"

# The sources as the repository holds them (tracked files and new files that are not ignored),
# without build trees, generated games or the repository itself.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      if [ -e "$root/$file" ]; then printf '%s\0' "$file"; fi
    done |
    tar -C "$root" --null --files-from=- -cf - | tar -C "$source_dir" -xf -
else
  tar -C "$root" --exclude='./build*' --exclude=./.git --exclude='./demo/*.mud' -cf - . |
    tar -C "$source_dir" -xf -
fi

# The web page and its engine go into the package when emscripten is here to build them: built
# in the source tree by scripts/build-web.sh (which keeps its own build up to date), then put
# where the package's build installs them from, build-web/src/web of the copy. Without
# emscripten the package has none, and its export-web says that the web engine is not installed.
web_status=0
"$root/scripts/build-web.sh" talewright-engine >&2 || web_status=$?
if [ "$web_status" -eq 0 ]; then
  mkdir -p "$source_dir/build-web/src/web"
  for file in index.html talewright-page.js talewright-page.css talewright-engine.js \
    talewright-engine.wasm; do
    cp "$root/build-web/src/web/$file" "$source_dir/build-web/src/web/"
  done
elif [ "$web_status" -eq 77 ]; then
  echo "make-deb.sh: no emscripten here; the package will have no web engine" >&2
else
  echo "make-deb.sh: scripts/build-web.sh failed" >&2
  exit 1
fi

(
  cd "$source_dir"
  export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
  dpkg-buildpackage -us -uc -b
)

rm -f "$out"/talewright_*.deb "$out"/talewright-dbgsym_*.deb "$out"/talewright_*.buildinfo \
  "$out"/talewright_*.changes
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out"/
echo "Built in $out:"
ls -1 "$out"/*.deb
