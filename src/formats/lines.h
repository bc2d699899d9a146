#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::formats {

// Calls `on_line(std::string_view)` for each line of `bytes`, in order, by the rules of
// Lines::SetText (CR LF, a lone CR and a lone LF each end a line; a NUL byte ends
// the text; a final line break adds no empty line). The views point into `bytes`.
template <class OnLine>
void ForEachLine(std::span<const std::uint8_t> bytes, OnLine&& on_line) {
  constexpr char kCr = '\r';
  constexpr char kLf = '\n';
  // An empty span may carry no buffer at all, and memchr must never see a null pointer.
  if (bytes.empty()) {
    return;
  }
  const char* const begin = reinterpret_cast<const char*>(bytes.data());
  // Everything after the first NUL is ignored, so the text is cut there once.
  const void* const nul = std::memchr(begin, '\0', bytes.size());
  const char* const stop = nul != nullptr ? static_cast<const char*>(nul) : begin + bytes.size();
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
    on_line(std::string_view(p, static_cast<std::size_t>(line_end - p)));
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

// An ordered list of 8-bit text lines (Windows-1250 bytes, never converted): the form between
// raw bytes and an INI model, and the splitter of delimited text.
class Lines {
 public:
  // Replaces the content with the lines of `bytes`: CR LF, a lone CR and a lone LF each end a
  // line; a NUL byte ends the text; a final line break adds no empty line.
  void SetText(std::span<const std::uint8_t> bytes);

  // Replaces the content with the fields of `text`, split at `delimiter` and at blanks (codes
  // 1..32); a field may be quoted with `quote` (a doubled quote stands for one).
  void SetFields(std::string_view text);

  char delimiter = ',';
  char quote = '"';

  std::vector<std::string> items;

  std::size_t Count() const { return items.size(); }
  const std::string& operator[](std::size_t i) const { return items[i]; }
};

}  // namespace tw::formats
