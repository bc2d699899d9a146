#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tw::skin {

// A skin colour: 0x00BBGGRR for an RGB colour (red in the low byte), kSystemColourFlag plus
// an index for a colour of the platform's palette, anything else passed on as it is.
using Colour = std::uint32_t;

inline constexpr Colour kSystemColourFlag = 0x80000000u;
inline constexpr Colour kClNone = 0x1FFFFFFFu;
inline constexpr Colour kClDefault = 0x20000000u;

// One entry of the colour-name table.
struct NamedColour {
  std::string_view name;
  Colour value;
};

// The 52 colour names that skins may use, with their values.
std::span<const NamedColour> ColourNames();

// The value of a colour name, compared without regard to ASCII letter case; false when the
// text names no colour.
bool TryColourFromName(std::string_view text, Colour& colour);

// The colour rule: a colour name, else an integer (decimal, or hex after "$"). Throws
// tw::Error "'<text>' is not a valid integer value" for text that is neither.
Colour StringToColour(std::string_view text);

// The message of a failed colour conversion.
std::string InvalidIntegerMessage(std::string_view text);

// True for a system colour (high byte 0x80); its palette index is the low byte.
inline bool IsSystemColour(Colour colour) {
  return (colour & 0xFF000000u) == kSystemColourFlag;
}
inline int SystemColourIndex(Colour colour) {
  return static_cast<int>(colour & 0xFFu);
}

}  // namespace tw::skin
