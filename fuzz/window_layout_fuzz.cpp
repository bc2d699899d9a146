// Works out the window layout of an arbitrary skin text, as every front end does, without Qt:
// the text is parsed into the skin model and laid out over the design layout, then once more
// over its own result (a skin that follows another). Nothing may throw or crash, and every
// layout must keep its bounds: the window within a screen's side and the size of its outline,
// positions within kMaxControlOffset, sizes within kMaxControlSide, the picture pages inside
// the frame, and every button as large as the picture it shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/ini_file.h"
#include "formats/lines.h"
#include "skin/window_layout.h"

namespace {

using tw::skin::Control;

void Require(bool condition) {
  if (!condition)
    std::abort();
}

void CheckPicture(const tw::skin::Picture& picture) {
  if (!picture.jpeg.empty()) {
    const auto size = tw::skin::ReadJpegSize(picture.jpeg);
    Require(size.has_value() && size->width == picture.width && size->height == picture.height);
  }
}

void Check(const tw::skin::WindowLayout& layout) {
  const tw::skin::Rect& window = layout[Control::Window].rect;
  Require(window.width >= 1 && window.width <= tw::skin::kMaxWindowSide);
  Require(window.height >= 1 && window.height <= tw::skin::kMaxWindowSide);
  if (layout.shaped) {
    Require(layout.shape.width == window.width && layout.shape.height == window.height);
    Require(layout.shape.bits.size() ==
            layout.shape.RowBytes() * static_cast<std::size_t>(layout.shape.height));
  }
  CheckPicture(layout.background);
  for (std::size_t i = 1; i < tw::skin::kControlCount; ++i) {
    const auto control = static_cast<Control>(i);
    const tw::skin::ControlLayout& state = layout[control];
    Require(state.rect.left >= -tw::skin::kMaxControlOffset &&
            state.rect.left <= tw::skin::kMaxControlOffset);
    Require(state.rect.top >= -tw::skin::kMaxControlOffset &&
            state.rect.top <= tw::skin::kMaxControlOffset);
    Require(state.rect.width >= 0 && state.rect.width <= tw::skin::kMaxControlSide);
    Require(state.rect.height >= 0 && state.rect.height <= tw::skin::kMaxControlSide);
    CheckPicture(state.picture);
    CheckPicture(state.highlight);
    if (tw::skin::InfoOf(control).sizing == tw::skin::Sizing::FollowsPicture &&
        !state.picture.Empty()) {
      Require(state.rect.width == state.picture.width && state.rect.height == state.picture.height);
    }
  }
  const tw::skin::Rect& frame = layout[Control::PictureFrame].rect;
  const tw::skin::Rect& pages = layout[Control::PicturePages].rect;
  Require(pages.left >= 0 && pages.top >= 0);
  Require(pages.width == 0 || pages.left + pages.width <= frame.width);
  Require(pages.height == 0 || pages.top + pages.height <= frame.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::formats::Lines lines;
  lines.SetText(std::span<const std::uint8_t>(data, size));
  tw::formats::IniFile skin;
  skin.SetLines(lines);
  const tw::skin::WindowLayout first = tw::skin::ResolveLayout(tw::skin::DesignLayout(), skin);
  Check(first);
  Check(tw::skin::ResolveLayout(first, skin));
  return 0;
}
