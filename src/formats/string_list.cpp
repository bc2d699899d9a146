#include "formats/string_list.h"

#include <algorithm>
#include <cstring>

namespace tw::formats {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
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

void TStringList::LoadFromStream(std::span<const std::uint8_t> bytes) {
  Lines.clear();
  // An empty span may carry no buffer at all, and memchr must never see a null pointer.
  if (bytes.empty()) {
    return;
  }
  const char* const begin = reinterpret_cast<const char*>(bytes.data());
  // Everything after the first NUL is ignored, so the text is cut there once.
  const void* const nul = std::memchr(begin, kNul, bytes.size());
  const char* const stop = nul != nullptr ? static_cast<const char*>(nul) : begin + bytes.size();
  Lines.reserve(static_cast<std::size_t>(stop - begin) / kTypicalLineLength);

  // The next CR and the next LF are each found with memchr and kept until the scan passes
  // them, so a text that uses only one of the two breaks is still scanned once, not once per
  // line.
  auto find = [stop](const char* from, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(stop - from));
    return found != nullptr ? static_cast<const char*>(found) : stop;
  };
  const char* next_cr = find(begin, kCr);
  const char* next_lf = find(begin, kLf);
  const char* p = begin;
  while (p < stop) {
    if (next_cr < p) {
      next_cr = find(p, kCr);
    }
    if (next_lf < p) {
      next_lf = find(p, kLf);
    }
    const char* const line_end = std::min(next_cr, next_lf);
    Lines.emplace_back(p, line_end);
    p = line_end;
    if (p == stop) {
      break;
    }
    // CR LF counts as one break; LF CR as two (the CR starts the next, empty, line).
    ++p;
    if (*line_end == kCr && p < stop && *p == kLf) {
      ++p;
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
