/*
 * Gives section and key names their case-blind identity: NameHash picks the bucket, and NamesEqual
 * confirms a match.
 */
#include "formats/ini_name_index.h"

namespace tw::formats::detail {

std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 0;
  for (char c : name) {
    hash = (hash << 2) | (hash >> 30);
    hash ^= static_cast<unsigned char>(Win1250Upper(c));
  }
  return hash;
}

}  // namespace tw::formats::detail

namespace tw::formats {

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Equal bytes skip the case fold; only differing bytes are upper-cased and compared.
    if (a[i] != b[i] && Win1250Upper(a[i]) != Win1250Upper(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace tw::formats
