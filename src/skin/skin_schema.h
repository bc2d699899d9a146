#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skin/colour.h"

namespace tw::formats {
class TMemIniFile;
}

namespace tw::skin {

// The controls of the main window that a skin lays out. Their names (ControlName) are the
// names of the main window's widgets; LP stays last, kControlCount counts up to it.
enum class Control {
  Window,
  PC1,
  Op1,
  PRys,
  Rys,
  BClose,
  BMsk,
  BMenu,
  b1,
  b2,
  b3,
  b4,
  BG,
  BD,
  BL,
  BP,
  BEnd,
  BItem,
  BUwaga,
  PMove,
  s1,
  s2,
  s3,
  s4,
  LM,
  LP,
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::LP) + 1;

// What one setting changes on its control, and which value of Setting carries it.
enum class Property {
  Shaped,            // flag: true shapes the window by its mask; false switches the mask off
  Mask,              // picture (BMP): guarded; mask, window size, mask on; else mask off
  Background,        // picture (JPEG): guarded; on failure the previous picture stays
  Width,             // number
  Height,            // number
  Top,               // number
  Left,              // number
  Border,            // number: PC1's frame around its pages, PRys's margin around Rys
  Flat,              // flag: true gives the control no border
  FillColour,        // colour: the control's background
  FontColour,        // colour
  FontName,          // text, used unchanged (even when empty)
  FontSize,          // number, in points
  NormalPicture,     // picture (JPEG) with a built-in fallback: the button's normal picture
  HighlightPicture,  // picture (JPEG) with a built-in fallback: hover and release pictures;
                     // the button then takes its normal picture's size and shows it
  IconPicture,       // picture (JPEG) with a built-in fallback: the banner icon
};

// One key of the skin as the player reads it, with the value it gets.
struct Setting {
  std::string_view section;  // as the schema spells it
  std::string_view key;
  Control control = Control::Window;
  Property property = Property::Width;
  bool present = false;  // whether the key exists in the skin (else the default was taken)
  std::int32_t number = 0;
  bool flag = false;
  Colour colour = 0;
  std::string text;                   // font name; for a colour, the colour text read
  std::vector<std::uint8_t> picture;  // the decoded hex bytes (empty when missing or empty)
  std::string_view fallback;          // built-in picture for a failed picture step
};

// Where the colour rule stopped a skin.
struct ColourFailure {
  std::string_view section;
  std::string_view key;
  std::string text;
  std::string message;  // "'<text>' is not a valid integer value"
};

// The settings of one skin in the order they are applied, up to the first invalid colour.
struct SkinReading {
  std::vector<Setting> settings;
  std::optional<ColourFailure> failure;

  // The last setting of `property` on `control`, or nullptr when the reading has none.
  const Setting* Find(Control control, Property property) const;
};

// Reads the skin model into settings, section after section in the order they are applied:
// Skin, PC1, OP1, PRys, the thirteen buttons, PUwaga, PMove, L1..L4, LM, LB. Missing,
// empty or unparsable numbers and flags take their defaults. Reading stops at the first
// colour text that the colour rule rejects and records it as the failure; the settings
// before it are kept. Never throws; the pictures are not decoded here.
SkinReading ReadSkin(const formats::TMemIniFile& skin);

// The window size a skin without `En` gives (the `Skin` section's W and H defaults).
inline constexpr int kDefaultWindowWidth = 623;
inline constexpr int kDefaultWindowHeight = 364;
// The longest window side a screen can show (an 8K screen is 7680 x 4320). A skin's W or H
// above it is taken as this; a W or H of 0 or less, which no window can have, as the default
// above. Real skins are a few hundred pixels a side and keep their sizes. A mask bitmap
// larger than this a side is no usable mask.
inline constexpr int kMaxWindowSide = 8192;

// The window side a skin's `W` or `H` value gives: `value` bounded to 1..kMaxWindowSide, with
// `default_side` for values of 0 or less.
constexpr int BoundedWindowSide(std::int32_t value, int default_side) {
  if (value <= 0)
    return default_side;
  return value > kMaxWindowSide ? kMaxWindowSide : value;
}

// A control's place in the window before any skin is applied: the defaults of the keys that
// place it (T and L; the areas' S and W; the window's W and H). What no key sets is empty: the
// window's position, Rys (it fills PRys), the size of a button (its picture's), of a label (its
// text's) and of the banner icon (fixed).
struct DefaultGeometry {
  std::optional<int> left{};
  std::optional<int> top{};
  std::optional<int> width{};
  std::optional<int> height{};
};
DefaultGeometry DefaultGeometryOf(Control control);

// The names the layout uses: the main window's widget names (the window itself is "Window"
// here), for tools and test messages.
std::string_view ControlName(Control control);
std::string_view PropertyName(Property property);

}  // namespace tw::skin
