// Loads arbitrary bytes as a game's item icon file, as an item node does: the result is always
// a 32 x 32 icon (the file's, fitted, or the placeholder), never a failure, crash or a read
// outside a buffer.
#include <QGuiApplication>
#include <QImage>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/main_window/item_icon.h"
#include "app/main_window/main_window.h"

namespace {

void Require(bool condition) {
  if (!condition)
    std::abort();
}

const std::string& IconPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/tw-icon-fuzz-XXXXXX";
    const char* folder = mkdtemp(pattern);
    Require(folder != nullptr);
    return std::string(folder) + "/item.ico";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(IconPath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  static const QImage placeholder = tw::app::ItemPlaceholderBitmap();
  const QImage icon = tw::app::LoadItemIcon(IconPath(), placeholder);
  Require(icon.size() == QSize(tw::app::kItemIconSize, tw::app::kItemIconSize));
  return 0;
}
