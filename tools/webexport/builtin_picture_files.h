#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tw::webexport {

// The program's built-in pictures as PNG files, drawn at build time by the desktop's own
// drawing code (gen-builtin-pictures): a button face, the warning icon with its background
// transparent, and for "ITEM" the inventory's placeholder icon with its white transparent,
// each as the desktop shows it. `name` as the layout gives it (letter case ignored). Empty for
// a name that is not built in, and in a build without the GUI layers, which draw them.
std::span<const std::uint8_t> BuiltinPicturePng(std::string_view name);

}  // namespace tw::webexport
