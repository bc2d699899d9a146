#pragma once

#include <QImage>
#include <string_view>

#include "skin/builtin_picture_names.h"

namespace tw::skin {

// The built-in picture `name` (letter case ignored), as an opaque 24-bit picture
// (QImage::Format_RGB888), or a null image for a name that is not built in. BUTUWAGA has a
// red background and ITEM a white one; WithTransparentColour makes them transparent for
// drawing.
QImage BuiltinPicture(std::string_view name);

// A copy of `picture` (ARGB32) in which every pixel of exactly the colour `key` (alpha
// ignored) is fully transparent.
QImage WithTransparentColour(const QImage& picture, QRgb key);

// BUTUWAGA as it is drawn: the pixels of the colour of its bottom-left pixel transparent.
QImage TransparentWarning(const QImage& picture);

// The item placeholder as an icon: ITEM with its white (0xFFFFFF) pixels transparent. A fresh
// image at every call.
QImage ItemPlaceholderIcon();

}  // namespace tw::skin
