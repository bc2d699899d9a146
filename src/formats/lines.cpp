#include "formats/lines.h"

#include <algorithm>
#include <cstring>

namespace tw::formats {
namespace {

constexpr char kNul = '\0';
// Game scripts average a little over this many bytes a line; the guess only sizes the first
// allocation of the list.
constexpr std::size_t kTypicalLineLength = 48;

// Codes 1..32 separate delimited fields just as the delimiter does.
bool IsBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

}  // namespace

void Lines::SetText(std::span<const std::uint8_t> bytes) {
  items.clear();
  items.reserve(bytes.size() / kTypicalLineLength);
  ForEachLine(bytes, [this](std::string_view line) { items.emplace_back(line); });
}

void Lines::SetFields(std::string_view text) {
  items.clear();
  // The text ends at its first NUL, as a C string would.
  text = text.substr(0, std::min(text.find(kNul), text.size()));
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return k < n ? text[k] : kNul; };
  auto skip_blanks = [&] {
    while (IsBlank(at(i))) {
      ++i;
    }
  };

  skip_blanks();
  while (i < n) {
    std::string field;
    if (at(i) == quote) {
      ++i;
      while (i < n) {
        if (text[i] == quote) {
          if (at(i + 1) == quote) {
            field.push_back(quote);
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field.push_back(text[i]);
        ++i;
      }
    } else {
      const std::size_t start = i;
      while (i < n && !IsBlank(text[i]) && text[i] != delimiter) {
        ++i;
      }
      field.assign(text.substr(start, i - start));
    }
    items.push_back(std::move(field));
    skip_blanks();
    if (at(i) == delimiter && i < n) {
      if (i + 1 == n) {
        items.emplace_back();
      }
      ++i;
      skip_blanks();
    }
  }
}

}  // namespace tw::formats
