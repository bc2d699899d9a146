// IniFile::SetText, the loader's way into the model, parses bytes without a line list; it
// must give exactly the model that splitting into lines and parsing them gives, line numbers
// included, for every way a text can break its lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/ini_file.h"
#include "formats/lines.h"

namespace tw::formats {
namespace {

// The model as text, every field of every section and entry, for comparison and messages.
std::string Dump(const IniFile& ini) {
  std::string out;
  for (const auto& section : ini.Sections()) {
    out += "[" + section.name + "]@" + std::to_string(section.line) + "\n";
    for (const auto& e : section.entries) {
      out += "  " + e.name + (e.has_equals ? "=" : " (bare) ") + e.value + "@" +
             std::to_string(e.line) + "\n";
    }
  }
  return out;
}

std::string ThroughLineList(const std::string& text) {
  Lines lines;
  lines.SetText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  IniFile ini;
  ini.SetLines(std::move(lines));
  return Dump(ini);
}

std::string FromBytes(const std::string& text) {
  IniFile ini;
  ini.SetText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  return Dump(ini);
}

struct Row {
  const char* name;
  std::string text;
};

class SetText : public testing::TestWithParam<Row> {};

TEST_P(SetText, GivesTheModelOfTheLineList) {
  const std::string& text = GetParam().text;
  EXPECT_EQ(FromBytes(text), ThroughLineList(text));
}

const std::string kLong(40, 'x');  // longer than any string kept inside std::string itself

INSTANTIATE_TEST_SUITE_P(
    Rows, SetText,
    testing::Values(
        Row{"crlf_lines", "[A]\r\nk=v\r\n[B]\r\nk=" + kLong + "\r\n"},
        Row{"lone_cr_and_lone_lf", "[A]\rk=1\nj=2\r\n[B]\nx"},
        Row{"lf_cr_is_two_breaks", "[A]\n\rk=1\n\r"},
        Row{"nul_ends_the_text", std::string("[A]\r\nk=1\r\n\0[B]\r\nj=2\r\n", 22)},
        Row{"no_final_break", "[A]\r\nk=" + kLong},
        Row{"text_before_the_first_header", "loose=1\r\n;comment\r\n[A]\r\n  k  =  v  \r\n"},
        Row{"bare_entries_and_blanks", "[A]\r\n\t" + kLong + "\t\r\n   \r\n=only value\r\n"},
        Row{"repeated_sections_and_keys", "[A]\r\nk=1\r\n[a]\r\nk=2\r\nK=3\r\n"},
        Row{"header_with_blanks_inside", "[ A b ]\r\nk=\r\n[]\r\n[x\r\n"},
        Row{"windows_1250_bytes", "[M\xB3yn]\r\nO_0=\xA3\xF3\x64\xBC " + kLong + "\r\n"},
        Row{"empty", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SetText, LargeGameGivesTheSameModel) {
  std::string text;
  for (int node = 0; node < 3000; ++node) {
    text += "[W" + std::to_string(node) + "]\r\nTyp=S\r\nOC=2\r\nO_0=" + kLong +
            "\r\nO_1=" + std::to_string(node) + "\r\ns1a=W" + std::to_string(node + 1) + "\r\n\r\n";
  }
  EXPECT_EQ(FromBytes(text), ThroughLineList(text));
}

}  // namespace
}  // namespace tw::formats
