/*
 * Turns a skin's colour text into a Colour. A name from the fixed table is tried first, compared
 * without regard to ASCII case; any other text is read as an integer, and tw::Error is thrown for
 * text that is neither. Table values keep red in the low byte and blue in the high byte, as clRed
 * 0x0000FF and clBlue 0xFF0000 show. System colours hold their index with kSystemColourFlag set.
 */
#include "skin/colour.h"

#include <array>

#include "base/error.h"
#include "formats/ini_file.h"

namespace tw::skin {
namespace {

// Marks `index` as a system colour by or-ing in the flag; clBtnFace, for example, is the flag
// together with 15.
constexpr Colour System(Colour index) {
  return kSystemColourFlag | index;
}

// Index 25 has no name here: the entries jump from clInfoBk at 24 to clHotLight at 26.
constexpr std::array<NamedColour, 52> kColourNames{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", System(0)},
    {"clBackground", System(1)},
    {"clActiveCaption", System(2)},
    {"clInactiveCaption", System(3)},
    {"clMenu", System(4)},
    {"clWindow", System(5)},
    {"clWindowFrame", System(6)},
    {"clMenuText", System(7)},
    {"clWindowText", System(8)},
    {"clCaptionText", System(9)},
    {"clActiveBorder", System(10)},
    {"clInactiveBorder", System(11)},
    {"clAppWorkSpace", System(12)},
    {"clHighlight", System(13)},
    {"clHighlightText", System(14)},
    {"clBtnFace", System(15)},
    {"clBtnShadow", System(16)},
    {"clGrayText", System(17)},
    {"clBtnText", System(18)},
    {"clInactiveCaptionText", System(19)},
    {"clBtnHighlight", System(20)},
    {"cl3DDkShadow", System(21)},
    {"cl3DLight", System(22)},
    {"clInfoText", System(23)},
    {"clInfoBk", System(24)},
    {"clHotLight", System(26)},
    {"clGradientActiveCaption", System(27)},
    {"clGradientInactiveCaption", System(28)},
    {"clMenuHighlight", System(29)},
    {"clMenuBar", System(30)},
    {"clNone", kClNone},
    {"clDefault", kClDefault},
}};

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const NamedColour> ColourNames() {
  return kColourNames;
}

// The first matching entry wins. When nothing matches, `colour` is left as it was and false is
// returned.
bool TryColourFromName(std::string_view text, Colour& colour) {
  for (const NamedColour& named : kColourNames) {
    if (EqualsIgnoringAsciiCase(text, named.name)) {
      colour = named.value;
      return true;
    }
  }
  return false;
}

std::string InvalidIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

Colour StringToColour(std::string_view text) {
  Colour colour = 0;
  if (TryColourFromName(text, colour)) {
    return colour;
  }
  // Text that is no table name must parse as a 32-bit integer, and its value is then cast to
  // Colour. A name such as "clred" never reaches this parsing.
  std::int32_t value = 0;
  if (!formats::ParseInteger(text, value)) {
    throw tw::Error(InvalidIntegerMessage(text));
  }
  return static_cast<Colour>(value);
}

}  // namespace tw::skin
