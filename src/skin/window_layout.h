#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skin/colour.h"
#include "skin/picture_header.h"
#include "skin/skin_schema.h"
#include "skin/window_shape.h"

namespace tw::formats {
class IniFile;
}

// The main window's layout as a skin makes it: where every control sits, how large it is, its
// colours, font and pictures, and the window's outline. Worked out here, without any toolkit,
// so that every front end shows a skin alike and none keeps a rule of its own: a front end
// only puts each value on its own widget.
namespace tw::skin {

// A control's position is kept within this distance of its parent's corner, on either side:
// far beyond any screen, and far from overflowing when a size is added to it.
inline constexpr int kMaxControlOffset = 1 << 20;
// The largest width or height of a control, as widget toolkits keep it (2^24 - 1); a skin's
// larger or negative size is bounded to 0 .. this.
inline constexpr int kMaxControlSide = (1 << 24) - 1;

// A rectangle in its parent's coordinates.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A skin colour as a front end draws it: a plain colour by its red, green and blue, or a
// colour the platform decides (a system colour by its index, or the default background).
struct ResolvedColour {
  enum class Kind { Rgb, System, Default };
  Colour value = 0;  // as the colour rule gave it (for the front end's own resolution)
  Kind kind = Kind::Rgb;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  int system_index = 0;  // Kind::System only

  // System colours keep their index, clDefault is Default; any other value is the colour of
  // its low three bytes (0x00BBGGRR), clNone white among them.
  static ResolvedColour Of(Colour value);
  friend bool operator==(const ResolvedColour&, const ResolvedColour&) = default;
};

// A font's size. Skins give points (8 is Tahoma's 11 pixels at 96 dots per inch); a negative
// skin size sets the font by its pixel height instead.
struct FontSize {
  int points = 0;  // as the skin gives it; 0 when the font is set by its pixel height
  int pixels = 0;  // the height in pixels at the 96 dots per inch that layouts assume
  friend bool operator==(const FontSize&, const FontSize&) = default;
};

// A picture a control shows: the skin's own JPEG, or one of the program's built-in pictures
// when the skin's is missing or not a picture, or none at all.
struct Picture {
  std::vector<std::uint8_t> jpeg;  // the skin's picture, complete, when it is usable
  std::string_view builtin;        // else the built-in picture's name (builtin_picture_names.h)
  int width = 0;
  int height = 0;
  // The built-in warning icon: the pixels of the colour of its bottom-left pixel are not drawn.
  bool bottom_left_colour_transparent = false;

  bool Empty() const { return jpeg.empty() && builtin.empty(); }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// One control's state. What no skin has set yet is empty: the front end then keeps its own
// design (the window's font and the toolkit's colours and frames).
struct ControlLayout {
  // In the parent's coordinates (InfoOf(control).parent). The size is the skin's for
  // Sizing::Given, the picture's for FollowsPicture, 25 x 25 for the banner icon, the frame's
  // inside its border for the picture pages; for FollowsText it is 0 x 0: the front end sizes
  // the label to its text in its font.
  Rect rect;
  std::optional<int> border;  // the action panel's frame, the picture frame's margin
  std::optional<bool> flat;   // the node text and the inventory: true for no border
  std::optional<ResolvedColour> fill;
  std::optional<ResolvedColour> font_colour;
  std::optional<std::string> font_family;  // Windows-1250 bytes, used unchanged (even empty);
                                           // skins give no weight or slant: always regular
  std::optional<FontSize> font_size;
  Picture picture;    // image buttons: the normal picture; the banner icon: its picture
  Picture highlight;  // image buttons: shown while the mouse is over it and after a click
  // Whether the last skin reached this control. A colour error stops a skin at its key: the
  // controls after it were not reached and keep everything they had, and a front end that
  // keeps its widgets between skins leaves them as they are.
  bool applied = false;
};

// The whole window.
struct WindowLayout {
  // True: no title bar; the window is `shape`, and its size is the shape's. False: a plain
  // rectangle with a title bar, of the window's rect size.
  bool shaped = false;
  WindowShape shape;   // set while shaped
  Picture background;  // drawn unscaled from the window's top-left corner; may be empty
  std::array<ControlLayout, kControlCount> controls{};
  // The colour text that stopped the last skin, if one did.
  std::optional<ColourFailure> failure;

  ControlLayout& operator[](Control control) { return controls.at(Index(control)); }
  const ControlLayout& operator[](Control control) const { return controls.at(Index(control)); }

 private:
  static std::size_t Index(Control control) { return static_cast<std::size_t>(control); }
};

// Tells whether skin JPEG bytes are a picture, and its size; nothing when they are not one.
using PictureMeasure =
    std::function<std::optional<PictureSize>(std::span<const std::uint8_t> jpeg)>;

// The window as it is made, before any skin: 623 x 364 with a title bar, every control at the
// default place and size of the keys that place it, the picture pages filling the frame, and
// nothing else set.
WindowLayout DesignLayout();

// The window after `skin` is applied to a window laid out as `previous`. The skin's keys take
// effect in the order ReadSkin reads them; what a key leaves unchanged, and every control a
// colour error keeps from being reached, stays as in `previous`:
// - a mask that is missing, no bitmap or too large gives a title bar and keeps the window's
//   size; a usable one gives the window its outline and its size;
// - a background that is not a picture keeps the previous background (also when the window
//   is not shaped: then no background is read at all);
// - a button or banner picture that is not a picture falls back to the built-in one; a button
//   takes its normal picture's size;
// - a font size of 0 keeps the size;
// - positions are bounded to kMaxControlOffset, borders to 0 .. kMaxControlOffset and sizes
//   to 0 .. kMaxControlSide.
// `measure` decides which pictures are usable; empty: ReadJpegSize, which reads the headers.
// Never throws; the colour error is returned in `failure`.
WindowLayout ResolveLayout(const WindowLayout& previous, const SkinReading& reading,
                           const PictureMeasure& measure = {});
// The same, reading the skin model first (ReadSkin).
WindowLayout ResolveLayout(const WindowLayout& previous, const formats::IniFile& skin,
                           const PictureMeasure& measure = {});

}  // namespace tw::skin
