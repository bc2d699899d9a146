// Linked into the test programs of the Qt layers: before main runs, points the player's
// metafile sandbox at the helper program in the build tree (the player looks beside itself,
// and test programs do not sit beside the helper). A path already set is kept.
#include <cstdlib>

namespace {

const bool kHelperPathSet = [] {
  setenv("TW_METAFILE_HELPER", TW_METAFILE_HELPER_PATH, 0);
  return true;
}();

}  // namespace
