#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "skin/window_shape.h"

// PNG files of our own pictures, which browsers show as they are: the metafiles' pixels and
// the window's outline.
namespace tw::webexport {

// A PNG of `width` x `height` pixels from premultiplied ARGB pixels as the metafile decoder
// gives them (0xAARRGGBB words in the machine's byte order, row after row), with their
// transparency. `pixels` must hold width * height words.
std::vector<std::uint8_t> EncodePremultipliedArgb(int width, int height,
                                                  std::span<const std::uint8_t> pixels);

// A PNG of the window's outline: opaque where the window is, fully transparent elsewhere (two
// palette colours, one bit a pixel), for a mask over the window's picture.
std::vector<std::uint8_t> EncodeShapeMask(const skin::WindowShape& shape);

}  // namespace tw::webexport
