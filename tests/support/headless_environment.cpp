// Linked into every test program: before main runs, the tests are made headless (Qt's
// offscreen platform, SDL's silent audio driver) unless the caller chose otherwise, so a test
// program started by hand or by ctest behaves as it does under the test command.
#include <cstdlib>

namespace {

const bool kHeadless = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace
