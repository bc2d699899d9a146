#include "formats/string_list.h"

#include <algorithm>

namespace tw::formats {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kNul = '\0';

// Codes 1..32 separate delimited fields just as the delimiter does.
bool IsBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

}  // namespace

void TStringList::LoadFromStream(std::span<const std::uint8_t> bytes) {
  Lines.clear();
  const char* const begin = reinterpret_cast<const char*>(bytes.data());
  const char* const end = begin + bytes.size();
  // Everything after the first NUL is ignored, so scanning can stop there once.
  const char* const stop = std::find(begin, end, kNul);
  // A cheap upper bound for most files saves the list from regrowing on large game scripts.
  Lines.reserve(static_cast<std::size_t>(std::count(begin, stop, kLf)) + 1);

  const char* p = begin;
  while (p < stop) {
    const char* line_end = p;
    while (line_end < stop && *line_end != kCr && *line_end != kLf) {
      ++line_end;
    }
    Lines.emplace_back(p, line_end);
    p = line_end;
    if (p < stop) {
      // CR LF counts as one break; LF CR as two (the CR starts the next, empty, line).
      if (*p == kCr) {
        ++p;
        if (p < stop && *p == kLf) {
          ++p;
        }
      } else {
        ++p;
      }
    }
  }
}

void TStringList::SetDelimitedText(std::string_view text) {
  Lines.clear();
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
    if (at(i) == QuoteChar) {
      ++i;
      while (i < n) {
        if (text[i] == QuoteChar) {
          if (at(i + 1) == QuoteChar) {
            field.push_back(QuoteChar);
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
      while (i < n && !IsBlank(text[i]) && text[i] != Delimiter) {
        ++i;
      }
      field.assign(text.substr(start, i - start));
    }
    Lines.push_back(std::move(field));
    skip_blanks();
    if (at(i) == Delimiter && i < n) {
      if (i + 1 == n) {
        Lines.emplace_back();
      }
      ++i;
      skip_blanks();
    }
  }
}

}  // namespace tw::formats
