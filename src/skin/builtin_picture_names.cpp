/*
 * Keeps the names of the built-in pictures in one table and looks them up without regard to letter
 * case. A found name gets its size from its place in the table: the button faces come first, then
 * the warning icon, then the item placeholder.
 */
#include "skin/builtin_picture_names.h"

#include <array>
#include <cstddef>

namespace tw::skin {
namespace {

constexpr std::array<std::string_view, 28> kNames{
    "BUTC",  "BUTC2",  "BUTM",    "BUTM2",   "BUTME",    "BUTME2",   "BUT1",
    "BUT12", "BUT2",   "BUT22",   "BUT3",    "BUT32",    "BUT4",     "BUT42",
    "BUTG",  "BUTG2",  "BUTD",    "BUTD2",   "BUTL",     "BUTL2",    "BUTP",
    "BUTP2", "BUTEND", "BUTEND2", "BUTITEM", "BUTITEM2", "BUTUWAGA", "ITEM",
};
constexpr std::size_t kButtonFaceCount = 26;
constexpr std::size_t kWarningIndex = 26;

// Only the letters of `a` are upper-cased, so `b` must already be upper case, as every table name
// is. For example, "butc" matches BUTC.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
    if (c != b[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const std::string_view> BuiltinPictureNames() {
  return kNames;
}

std::optional<BuiltinPictureInfo> FindBuiltinPicture(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (!SameName(name, kNames[i])) {
      continue;
    }
    if (i < kButtonFaceCount) {
      return BuiltinPictureInfo{kNames[i], kButtonFaceWidth, kButtonFaceHeight, false};
    }
    if (i == kWarningIndex) {
      return BuiltinPictureInfo{kNames[i], kWarningSize, kWarningSize, true};
    }
    // Only ITEM, the last entry at index 27, reaches this line.
    return BuiltinPictureInfo{kNames[i], kItemSize, kItemSize, false};
  }
  return std::nullopt;
}

}  // namespace tw::skin
