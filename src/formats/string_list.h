#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::formats {

// An ordered list of 8-bit text lines (Windows-1250 bytes, never converted): the form between
// raw bytes and an INI model, and the splitter of delimited text.
class TStringList {
 public:
  // Replaces the content with the lines of `bytes`: CR LF, a lone CR and a lone LF each end a
  // line; a NUL byte ends the text; a final line break adds no empty line.
  void LoadFromStream(std::span<const std::uint8_t> bytes);

  // Replaces the content with the fields of `text`, split at Delimiter and at blanks (codes
  // 1..32), with QuoteChar quoting (a doubled quote stands for one).
  void SetDelimitedText(std::string_view text);

  char Delimiter = ',';
  char QuoteChar = '"';

  std::vector<std::string> Lines;

  std::size_t Count() const { return Lines.size(); }
  const std::string& operator[](std::size_t i) const { return Lines[i]; }
};

}  // namespace tw::formats
