#pragma once

#include <optional>
#include <span>
#include <string_view>

// The program's own pictures as plain facts (names and sizes), without drawing them, so that
// the window layout can size a control that falls back to one of them.
namespace tw::skin {

// Size of the built-in button face that every button falls back to.
inline constexpr int kButtonFaceWidth = 27;
inline constexpr int kButtonFaceHeight = 25;
// Size of the built-in warning icon.
inline constexpr int kWarningSize = 17;
// Size of the built-in item placeholder.
inline constexpr int kItemSize = 32;

// The names of the built-in pictures: the 26 button faces BUTC .. BUTITEM2, BUTUWAGA and
// ITEM, in that order.
std::span<const std::string_view> BuiltinPictureNames();

// What is known of one built-in picture without drawing it.
struct BuiltinPictureInfo {
  std::string_view name;  // as BuiltinPictureNames spells it
  int width = 0;
  int height = 0;
  // True for the warning icon: the pixels of the colour of its bottom-left pixel are not drawn.
  bool bottom_left_colour_transparent = false;
};

// The built-in picture called `name` (letter case ignored), or nothing for a name that is not
// built in.
std::optional<BuiltinPictureInfo> FindBuiltinPicture(std::string_view name);

}  // namespace tw::skin
