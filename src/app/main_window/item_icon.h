#pragma once

#include <QImage>
#include <string>

namespace tw::app {

// Side of the inventory's icons, in pixels.
inline constexpr int kItemIconSize = 32;

// The item placeholder bitmap `ITEM` (the built-in picture): 32 x 32, 24-bit, white background.
QImage ItemPlaceholderBitmap();

// The icon made from a placeholder bitmap: every pixel of exactly white (0xFFFFFF) becomes
// transparent. A fresh image each call.
QImage PlaceholderIcon(const QImage& bitmap);

// The inventory icon for `path`: the Windows icon file at that path, fitted into 32 x 32, or
// a shared copy of `placeholder_icon` (a PlaceholderIcon) when the path is empty, missing or
// no icon. Never throws.
QImage LoadItemIcon(const std::string& path, const QImage& placeholder_icon);

}  // namespace tw::app
