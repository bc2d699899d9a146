#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace tw::tool::default_skin {

// A Windows bitmap file of `picture` at 1 bit per pixel: palette entry 0 black, 1 white; a
// pixel is white when its colour is lighter than mid grey. Rows bottom-up, padded to 4 bytes.
std::vector<std::uint8_t> WriteMonoBmp(const QImage& picture);

}  // namespace tw::tool::default_skin
