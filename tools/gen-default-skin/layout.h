#pragma once

#include <QRect>
#include <array>
#include <string_view>

// The geometry of the default skin, shared by the artwork and the skin file so that the
// pictures and the controls laid out over them agree.
namespace tw::tool::default_skin {

inline constexpr int kWindowWidth = 685;
inline constexpr int kWindowHeight = 381;

// Window-level areas, as QRect(left, top, width, height).
inline constexpr QRect kPC1{38, 217, 209, 93};
inline constexpr QRect kOP1{40, 73, 209, 113};
inline constexpr QRect kPRys{293, 65, 241, 249};
inline constexpr QRect kPMove{26, 8, 456, 25};
inline constexpr QRect kLB{580, 86, 92, 248};

// The light blue-grey of the panels and the controls on them: RGB (212, 225, 231).
inline constexpr std::string_view kPanelColourText = "$00E7E1D4";

// What a button shows.
enum class Glyph {
  Cross,
  Minus,
  MenuArrow,
  Digit,
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  Label
};

// How a button is shaped.
enum class Shape { Round, Square, Bar };

struct ButtonDesign {
  std::string_view section;
  int top;
  int left;
  int width;
  int height;
  Shape shape;
  Glyph glyph;
  std::string_view label;  // the digit or the bar's label
  bool on_window;          // true: drawn over the background; false: on an action page
  bool highlight_first;    // the skin file lists MP2 before MP1
};

inline constexpr std::array<ButtonDesign, 13> kButtons{{
    {"PClose", 30, 550, 20, 20, Shape::Round, Glyph::Cross, "", true, false},
    {"PMini", 6, 499, 19, 18, Shape::Round, Glyph::Minus, "", true, false},
    {"PMenu", 10, 517, 34, 34, Shape::Round, Glyph::MenuArrow, "", true, false},
    {"P1", 1, 5, 18, 18, Shape::Square, Glyph::Digit, "1", false, false},
    {"P2", 23, 5, 18, 18, Shape::Square, Glyph::Digit, "2", false, false},
    {"P3", 45, 5, 18, 18, Shape::Square, Glyph::Digit, "3", false, false},
    {"P4", 67, 5, 18, 18, Shape::Square, Glyph::Digit, "4", false, true},
    {"PG", 7, 89, 28, 28, Shape::Square, Glyph::ArrowUp, "", false, false},
    {"PD", 42, 89, 28, 28, Shape::Square, Glyph::ArrowDown, "", false, false},
    {"PL", 42, 54, 28, 28, Shape::Square, Glyph::ArrowLeft, "", false, false},
    {"PP", 42, 124, 28, 28, Shape::Square, Glyph::ArrowRight, "", false, false},
    {"PEnd", 34, 53, 100, 25, Shape::Bar, Glyph::Label, "KONIEC", false, false},
    {"PItem", 34, 53, 100, 25, Shape::Bar, Glyph::Label, "OK", false, false},
}};

// The banner's warning picture, on the dark strip at the bottom.
inline constexpr QRect kWarning{48, 340, 21, 19};
// The banner text's position.
inline constexpr int kBannerTop = 342;
inline constexpr int kBannerLeft = 92;

// The choice labels' tops on the choice page, and their common left.
inline constexpr std::array<int, 4> kLabelTops{3, 26, 48, 70};
inline constexpr int kLabelLeft = 31;

}  // namespace tw::tool::default_skin
