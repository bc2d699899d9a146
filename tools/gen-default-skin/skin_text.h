#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tw::tool::default_skin {

// The pictures the skin file carries, each a complete file.
struct SkinPictures {
  std::vector<std::uint8_t> mask;        // 1-bit BMP
  std::vector<std::uint8_t> background;  // JPEG
  // By button section: the normal and the highlighted picture (JPEGs).
  std::map<std::string, std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> buttons;
  std::vector<std::uint8_t> warning;  // JPEG
};

// The default skin file: Windows-1250 text with CR LF line ends, sections in the order the
// window applies them, one blank line after each, key=value lines and every picture as one
// line of upper-case hex digits.
std::string SkinFileText(const SkinPictures& pictures);

}  // namespace tw::tool::default_skin
