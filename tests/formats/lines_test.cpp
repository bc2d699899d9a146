/*
 * Checks Lines, which turns a byte buffer into one item per line through SetText and a delimited
 * record into fields through SetFields. Each call replaces whatever the item list held before.
 * Table rows pin the exact item list for each kind of line break, quoting rule and end-of-text
 * case. Single tests cover a span with no buffer, a long text with mixed breaks, and the default
 * delimiter and quote.
 */
#include "formats/lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tw::formats {
namespace {

using Texts = std::vector<std::string>;

// Copies the characters byte for byte, so strings with embedded NULs or bytes above 0x7F reach
// SetText unchanged.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// One row: the input text and the exact item list expected. The name also becomes the gtest
// instance name through the generator used in INSTANTIATE_TEST_SUITE_P.
struct LineCase {
  const char* name;
  // Rows that need an embedded NUL build this with an explicit length, because a plain literal
  // would stop at the first NUL.
  std::string text;
  Texts expected;
};
// Makes gtest print the row name instead of a byte dump of the whole struct when a row fails.
void PrintTo(const LineCase& row, std::ostream* os) {
  *os << row.name;
}

// Rows are named after the fault they catch.
const LineCase kLineCases[] = {
    {"crlf_counted_as_two_breaks", "a\r\nb", {"a", "b"}},
    {"lone_cr_not_a_break", "a\rb", {"a", "b"}},
    {"lone_lf_not_a_break", "a\nb", {"a", "b"}},
    {"lf_cr_merged_into_one_break", "a\n\rb", {"a", "", "b"}},
    {"cr_cr_lf_merged", "a\r\r\nb", {"a", "", "b"}},
    {"empty_line_dropped", "a\n\nb", {"a", "", "b"}},
    {"trailing_lf_adds_empty_line", "a\n", {"a"}},
    {"trailing_crlf_adds_empty_line", "a\r\n", {"a"}},
    {"trailing_lone_cr_adds_empty_line", "a\r", {"a"}},
    {"double_trailing_break_loses_empty_line", "a\n\n", {"a", ""}},
    {"last_line_without_break_lost", "a\nlast", {"a", "last"}},
    {"nul_in_middle_not_ending_text", std::string("a\nb\0c\nd", 7), {"a", "b"}},
    {"nul_right_after_break_adds_line", std::string("a\n\0b", 4), {"a"}},
    {"trailing_nuls_add_lines", std::string("a\nb\0\0", 6), {"a", "b"}},
    {"leading_nul_yields_lines", std::string("\0a", 2), {}},
    {"empty_text_yields_line", "", {}},
    {"only_break_yields_two_lines", "\r\n", {""}},
    {"spaces_trimmed_too_early", "  a \t\n", {"  a \t"}},
    {"high_bytes_mangled", "\xB9\xE6\xEA\n\xA5", {"\xB9\xE6\xEA", "\xA5"}},
};

class LineSplitTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineSplitTest, SplitsLines) {
  Lines list;
  // The list is seeded with a leftover item, so a SetText that appends instead of replacing fails
  // every row, including the rows that expect no items.
  list.items = {"stale content"};
  list.SetText(Bytes(GetParam().text));
  EXPECT_EQ(list.items, GetParam().expected);
}

// Each instance is named after its row, so row names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, LineSplitTest, testing::ValuesIn(kLineCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LineSplit, EmptyMemberWithoutBufferGivesNoLines) {
  // A skin member that extracts to nothing hands over a span with no buffer behind it; the
  // text search must never be given that null pointer (undefined even for zero bytes).
  Lines list;
  list.items = {"stale content"};
  list.SetText(std::span<const std::uint8_t>());
  // The check is for empty, not merely unchanged, so the stale item must be cleared on this path
  // too.
  EXPECT_TRUE(list.items.empty());
}

TEST(LineSplit, LongTextKeepsEveryLine) {
  // Many lines of growing length catch a reservation or scanning slip on large scripts.
  std::string text;
  Texts expected;
  // Line i has i % 97 copies of letter 'a' + i % 26. For example, i = 0 is empty, i = 1 is "b" and
  // i = 98 is 1 copy of 'u'.
  for (int i = 0; i < 5000; ++i) {
    std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
    expected.push_back(line);
    text += line;
    // Breaks cycle through CRLF, LF and CR. For i = 4999, 4999 % 3 = 1, so the text ends in a lone
    // LF, which must add no trailing empty item and keeps expected at exactly 5000 entries.
    text += (i % 3 == 0) ? "\r\n" : (i % 3 == 1 ? "\n" : "\r");
  }
  Lines list;
  list.SetText(Bytes(text));
  EXPECT_EQ(list.items, expected);
}

struct DelimitedCase {
  const char* name;
  std::string text;
  Texts expected;
};
void PrintTo(const DelimitedCase& row, std::ostream* os) {
  *os << row.name;
}

const DelimitedCase kDelimitedCases[] = {
    {"item_with_key_not_split", "icon.ico%Key", {"icon.ico", "Key"}},
    {"space_not_a_separator", "icon.ico%Old key", {"icon.ico", "Old", "key"}},
    {"quoted_description_split_at_space", "icon.ico%\"Old key\"", {"icon.ico", "Old key"}},
    {"both_fields_quoted", "\"icon.ico\"%\"Old key\"", {"icon.ico", "Old key"}},
    {"default_item_text_not_two_empty_fields", "\"\"%\"\"", {"", ""}},
    {"double_delimiter_loses_empty_field", "a%%b", {"a", "", "b"}},
    {"trailing_delimiter_loses_empty_field", "a%", {"a", ""}},
    {"leading_delimiter_loses_empty_field", "%b", {"", "b"}},
    {"empty_text_gives_field", "", {}},
    {"blank_text_gives_field", " \t ", {}},
    {"blanks_around_delimiter_kept", "  a  %  b  ", {"a", "b"}},
    {"delimiter_then_blank_at_end_adds_field", "a% ", {"a"}},
    {"doubled_quote_not_collapsed", "\"say \"\"hi\"\"\"%x", {"say \"hi\"", "x"}},
    {"unclosed_quote_loses_rest", "\"open % field", {"open % field"}},
    {"text_after_closing_quote_joined", "\"a\"b", {"a", "b"}},
    {"delimiter_inside_quotes_splits", "\"a%b\"%c", {"a%b", "c"}},
    {"comma_treated_as_delimiter", "a,b%c", {"a,b", "c"}},
    {"control_chars_not_blanks",
     "a\x01"
     "b",
     {"a", "b"}},
    {"nul_not_ending_text", std::string("a%b\0%c", 6), {"a", "b"}},
    {"high_bytes_treated_as_blanks", "\xB9\xA0x", {"\xB9\xA0x"}},
};

class FieldSplitTest : public testing::TestWithParam<DelimitedCase> {};

// Across the rows, outside quotes a space or control byte also separates fields and the blanks
// around fields are dropped. A doubled quote inside quotes yields one quote, an unclosed quote
// keeps the rest of the text, and a NUL ends the text.
TEST_P(FieldSplitTest, SplitsFields) {
  Lines list;
  // The rows use % as the delimiter, so a comma in the text, as in comma_treated_as_delimiter,
  // must stay inside its field.
  list.delimiter = '%';
  list.items = {"stale content"};
  list.SetFields(GetParam().text);
  EXPECT_EQ(list.items, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FieldSplitTest, testing::ValuesIn(kDelimitedCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FieldSplit, DefaultsAreCommaAndQuotationMark) {
  Lines list;
  EXPECT_EQ(list.delimiter, ',');
  EXPECT_EQ(list.quote, '"');
  // With the defaults, the quoted "b c" stays one field and % is ordinary text, so d%e is a single
  // field.
  list.SetFields("a,\"b c\",d%e");
  EXPECT_EQ(list.items, (Texts{"a", "b c", "d%e"}));
}

}  // namespace
}  // namespace tw::formats
