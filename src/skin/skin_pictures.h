#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>
#include <span>

#include "skin/colour.h"

class QPalette;

namespace tw::skin {

// Decodes a skin picture that must be a complete JPEG (baseline or progressive): the bytes
// must start with the JPEG start marker, hold an end marker and decode. Returns a null image
// for empty, damaged or foreign data; never throws.
QImage DecodeSkinJpeg(std::span<const std::uint8_t> bytes);

// Decodes a Windows bitmap file (starting with "BM", any bit depth the reader accepts).
// Returns a null image for anything else; never throws.
QImage DecodeSkinBmp(std::span<const std::uint8_t> bytes);

// The colour a skin colour stands for: RGB colours as they are, system colours from
// `palette` (the palette role nearest to the platform colour of that index), clDefault as
// `palette`'s base colour; any other value by its low three bytes.
QColor ResolveColour(Colour colour, const QPalette& palette);

}  // namespace tw::skin
