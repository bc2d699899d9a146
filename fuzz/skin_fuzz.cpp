// Applies an arbitrary skin text to the real main window on Qt's offscreen platform, as a game
// load does: the text is split into lines, parsed into the skin model and applied (size,
// outline, background, positions, colours, fonts, button pictures given as hex text). Only a
// tw::Error may end ApplySkin (an invalid colour stops the skin at its key); nothing may crash
// or leave a buffer, and the window must end up with a size.
#include <QApplication>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "app/main_window/main_window.h"
#include "base/error.h"
#include "formats/ini_file.h"
#include "formats/lines.h"
#include "resources/default_skin.h"

namespace {

void Require(bool condition) {
  if (!condition)
    std::abort();
}

tw::app::MainWindow& Window() {
  static tw::app::MainWindow* window = [] {
    const auto skin = tw::DefaultSkinArchive();
    return new tw::app::MainWindow(std::vector<std::uint8_t>(skin.begin(), skin.end()));
  }();
  return *window;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication application(*argc, *argv);
  Window();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::formats::Lines lines;
  lines.SetText(std::span<const std::uint8_t>(data, size));
  tw::formats::IniFile skin;
  skin.SetLines(lines);
  try {
    Window().ApplySkin(skin);
  } catch (const tw::Error&) {
  }
  Require(Window().size().isValid());
  return 0;
}
