# shellcheck shell=bash
# Sourced by the build and check scripts, which run from the source tree's root.
#
#   tw_configure DIR [CMAKE OPTION...]   configures DIR as a Ninja build of this tree
#                                        (RelWithDebInfo unless an option says otherwise),
#                                        through the compiler cache when the machine has one

tw_configure() {
  local dir=$1
  shift
  local cache=()
  if command -v ccache >/dev/null; then
    cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cache[@]}" "$@" >/dev/null
}
