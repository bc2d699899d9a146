#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skin/colour.h"

namespace tw::formats {
class IniFile;
}

namespace tw::skin {

// The controls of the main window that a skin lays out, in the order a skin is applied to
// them. Each one's skin section and widget name are in the table behind InfoOf; Inventory
// stays last, kControlCount counts up to it.
enum class Control {
  Window,
  ActionPanel,   // the stack of action pages
  NodeText,      // the node's text
  PictureFrame,  // the frame around the picture pages
  PicturePages,  // the stack of picture pages, inside the frame's border
  CloseButton,
  MinimiseButton,
  MenuButton,
  Choice1,
  Choice2,
  Choice3,
  Choice4,
  Up,
  Down,
  Left,
  Right,
  EndButton,   // "the end": the score and the replay question
  ItemButton,  // goes on after an item was picked up
  BannerIcon,
  DragStrip,  // moves the window
  ChoiceLabel1,
  ChoiceLabel2,
  ChoiceLabel3,
  ChoiceLabel4,
  BannerText,
  Inventory,
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::Inventory) + 1;

// What a control sits on; its position is in that parent's coordinates.
enum class Parent {
  Window,          // the window's client area
  ChoicesPage,     // the action page of the choices
  DirectionsPage,  // the action page of the directions
  EndPage,         // the action page of the end of the game
  ItemPage,        // the action page of an item picked up
  PictureFrame,    // inside the picture frame
};

// Where a control's size comes from.
enum class Sizing {
  Given,           // the skin's width and height (S and W; the window's own W and H or its mask)
  FollowsPicture,  // the size of the picture it shows (an image button)
  FollowsText,     // the size of its text in its font: measured by the front end
  Fixed,           // a size of its own that no key changes (the banner icon, 25 x 25)
  FillsFrame,      // the picture frame inside its border
};

// A control's default place and size: what a skin without the keys that place it gives, and
// the banner icon's fixed size. The rest is empty: the window's position, the picture pages
// (they fill the frame), the size of a button (its picture's) and of a label (its text's).
struct DefaultGeometry {
  std::optional<int> left{};
  std::optional<int> top{};
  std::optional<int> width{};
  std::optional<int> height{};
};

// The one table of the main window's controls: the names by which files and widgets know
// them, and what the skin schema says of each.
struct ControlInfo {
  Control control = Control::Window;
  std::string_view name;     // the enumerator's name, for texts: "ActionPanel"
  std::string_view widget;   // the main window's widget name ("Window" for the window itself)
  std::string_view section;  // the skin section that lays it out; empty for the picture pages,
                             // which PRys lays out together with the frame
  Parent parent = Parent::Window;
  Sizing sizing = Sizing::Given;
  DefaultGeometry defaults;
  std::string_view builtin_normal;     // image buttons and the banner icon: the built-in
  std::string_view builtin_highlight;  // pictures that a failed skin picture falls back to
};

// The table's row of `control`.
const ControlInfo& InfoOf(Control control);

// What one setting changes on its control, and which value of Setting carries it.
enum class Property {
  Shaped,            // flag: true shapes the window by its mask; false switches the mask off
  Mask,              // picture (BMP): guarded; mask, window size, mask on; else mask off
  Background,        // picture (JPEG): guarded; on failure the previous picture stays
  Width,             // number
  Height,            // number
  Top,               // number
  Left,              // number
  Border,            // number: the action panel's frame around its pages, the picture
                     // frame's margin around the picture pages
  Flat,              // flag: true gives the control no border
  FillColour,        // colour: the control's background
  FontColour,        // colour
  FontName,          // text, used unchanged (even when empty)
  FontSize,          // number: points; a negative one sets the font by its pixel height
                     // instead; 0 keeps the size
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
SkinReading ReadSkin(const formats::IniFile& skin);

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

// The control's widget name (InfoOf(control).widget), as tools and test messages show it.
std::string_view ControlName(Control control);
std::string_view PropertyName(Property property);

}  // namespace tw::skin
