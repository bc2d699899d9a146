#pragma once

#include <QImage>

namespace tw::app {

// The small pictures of the menu and the info windows, our own pixel art drawn from text
// grids. Each is opaque; the colour of its bottom-left pixel stands for "transparent" and is
// dropped when it is drawn (KeyedByBottomLeft).

// 16 x 16, 24-bit: an open yellow folder with a curved blue arrow, red background.
QImage OpenGameGlyph();
// 16 x 16, 16 colours: a black standing figure on grey.
QImage AuthorGlyph();
// 18 x 18, 16 colours: a purple book with a yellow question mark, red background.
QImage ReadmeGlyph();
// 16 x 16, 16 colours: a blue "i" in a white disc, on olive (the welcome window's about button).
QImage AboutGlyph();
// 16 x 16, 16 colours: an open door with a green arrow leaving it, on olive (the exit button).
QImage ExitGlyph();
// 14 x 11, 16 colours: a closed envelope on teal (beside the about window's mail link).
QImage MailGlyph();

// A copy of `image` in ARGB where every pixel of the colour of its bottom-left pixel is fully
// transparent; an empty image stays empty.
QImage KeyedByBottomLeft(const QImage& image);

}  // namespace tw::app
