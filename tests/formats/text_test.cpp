/*
 * Checks the byte-text helpers against table rows. IsValidUtf8 and IsUtf8BeyondAscii judge
 * well-formedness, TerminalText gives the form shown on a terminal, VisibleControls escapes
 * control characters without changing the encoding, and TrimBlanks strips blank bytes from both
 * ends. TerminalText keeps well-formed UTF-8 and reads other text as Windows-1250 through
 * Win1250ToUtf8. In both cases it writes control characters as \xNN escapes.
 */
#include "formats/text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "formats/win1250.h"

namespace tw::formats {
namespace {

// One row: bytes, whether they are well-formed UTF-8, and how a terminal shows them.
struct Utf8Case {
  const char* name;
  // Built with an explicit length where the bytes contain a NUL.
  std::string bytes;
  bool valid;
  const char* shown;  // TerminalText; nullptr: the Windows-1250 reading of the bytes
};
void PrintTo(const Utf8Case& row, std::ostream* os) {
  *os << row.name;
}

// Valid rows reach the edges of the allowed ranges. Invalid rows cover overlong forms, surrogates,
// code points past the last one, impossible lead bytes, stray or missing continuation bytes, and
// sequences cut off at the end.
const Utf8Case kUtf8Cases[] = {
    {"empty_text", "", true, ""},
    {"ascii_only", "media/dom.jpg", true, "media/dom.jpg"},
    {"nul_is_ascii_shown_visibly", std::string("a\0b", 3), true, "a\\x00b"},
    {"escape_in_a_win1250_name_shown_visibly", "\x1B]0;\xB3\x07", false, "\\x1b]0;ł\\x07"},
    {"polish_letters_in_utf8",
     "\xC5\x81\xC3\xB3"
     "d\xC5\xBA",
     true, "Łódź"},
    {"polish_letters_in_win1250",
     "\xA3\xF3"
     "d\x9F",
     false, "Łódź"},
    {"four_byte_character", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
    {"last_before_surrogates", "\xED\x9F\xBF", true, "\xED\x9F\xBF"},
    {"last_code_point", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
    {"overlong_two_bytes", "\xC0\xAF", false, "ŔŻ"},
    {"overlong_two_bytes_c1", "\xC1\xBF", false, nullptr},
    {"overlong_three_bytes", "\xE0\x80\xAF", false, nullptr},
    {"overlong_four_bytes", "\xF0\x8F\xBF\xBF", false, nullptr},
    {"high_surrogate", "\xED\xA0\x80", false, nullptr},
    {"low_surrogate", "\xED\xBF\xBF", false, nullptr},
    {"past_last_code_point", "\xF4\x90\x80\x80", false, nullptr},
    {"lead_byte_f5", "\xF5\x80\x80\x80", false, nullptr},
    {"lead_byte_ff", "\xFF", false, nullptr},
    {"stray_continuation", "a\x80", false, nullptr},
    {"missing_continuation", "\xE2\x82x", false, nullptr},
    {"cut_off_at_the_end", "ab\xC5", false, nullptr},
    {"cut_off_four_bytes", "\xF0\x9F\x98", false, nullptr},
};

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, ValidityAndTerminalForm) {
  const Utf8Case& row = GetParam();
  EXPECT_EQ(IsValidUtf8(row.bytes), row.valid);
  bool beyond_ascii = false;
  for (char c : row.bytes) {
    // Records whether any byte is at or above 0x80. IsUtf8BeyondAscii must be true only when the
    // text is also valid, so ascii_only and every invalid row expect false.
    beyond_ascii = beyond_ascii || static_cast<unsigned char>(c) >= 0x80;
  }
  EXPECT_EQ(IsUtf8BeyondAscii(row.bytes), row.valid && beyond_ascii);
  // For rows with nullptr, valid text is expected back unchanged and invalid text is read whole as
  // Windows-1250, as overlong_two_bytes spells out: C0 AF becomes ŔŻ.
  const std::string shown = row.shown != nullptr
                                ? std::string(row.shown)
                                : (row.valid ? row.bytes : Win1250ToUtf8(row.bytes));
  EXPECT_EQ(TerminalText(row.bytes), shown);
  // For every row, the terminal form must itself be valid UTF-8, escapes and Windows-1250 fallback
  // included.
  EXPECT_TRUE(IsValidUtf8(TerminalText(row.bytes)));
}

INSTANTIATE_TEST_SUITE_P(Rows, Utf8Test, testing::ValuesIn(kUtf8Cases),
                         [](const auto& row) { return std::string(row.param.name); });

// One row: a text, and the same text with its control characters shown.
struct ControlCase {
  const char* name;
  std::string text;
  std::string shown;
};
void PrintTo(const ControlCase& row, std::ostream* os) {
  *os << row.name;
}

// In valid UTF-8, C1 code points are escaped by code point, so C2 9B gives \x9b, while the
// no-break space C2 A0 is kept. In text that is not valid UTF-8, bytes such as 0x9B stay as they
// are. Tab is kept, while CR, LF, NUL, DEL and ESC are escaped.
const ControlCase kControlCases[] = {
    {"plain_text_kept",
     "Zamek \xC5\x81\xC3\xB3"
     "d\xC5\xBA",
     "Zamek \xC5\x81\xC3\xB3"
     "d\xC5\xBA"},
    {"title_sequence_shown", "\x1B]0;tytu\xC5\x82\x07", "\\x1b]0;tytu\xC5\x82\\x07"},
    {"screen_clear_shown", "a\x1B[2Jb", "a\\x1b[2Jb"},
    {"line_breaks_shown", "a\r\nb", "a\\x0d\\x0ab"},
    {"nul_and_del_shown", std::string("\0\x7F", 2), "\\x00\\x7f"},
    {"tab_kept", "a\tb", "a\tb"},
    {"c1_csi_in_utf8_shown",
     "a\xC2\x9B"
     "2Jb",
     "a\\x9b2Jb"},
    {"last_c1_in_utf8_shown", "\xC2\x9F", "\\x9f"},
    {"no_break_space_kept", "\xC2\xA0", "\xC2\xA0"},
    // "ś" in UTF-8 ends in 0x9B; in Windows-1250 0x9B alone is "›": both are characters.
    {"utf8_letter_ending_like_c1_kept", "\xC5\x9B", "\xC5\x9B"},
    {"win1250_bytes_kept", "\x9B\x9C\xB9", "\x9B\x9C\xB9"},
    {"lead_byte_at_the_end_kept", "a\xC2", "a\xC2"},
};

class ControlTest : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlTest, VisibleControls) {
  EXPECT_EQ(VisibleControls(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlTest, testing::ValuesIn(kControlCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct TrimCase {
  const char* name;
  std::string text;
  std::string trimmed;
};
void PrintTo(const TrimCase& row, std::ostream* os) {
  *os << row.name;
}

// NUL, tab, CR, LF, 0x01 and 0x1F count as blank like space. DEL (0x7F) and the no-break byte 0xA0
// do not, so they survive at either end.
const TrimCase kTrimCases[] = {
    {"empty_text", "", ""},
    {"only_blanks", " \t\r\n", ""},
    {"spaces_and_tabs_at_both_ends", " \tTyp = S\t ", "Typ = S"},
    {"inner_blanks_kept", "a  b", "a  b"},
    {"control_characters_are_blank",
     "\x01\x1F"
     "x\x7F\x1F",
     "x\x7F"},
    {"nul_is_blank", std::string("\0x\0", 3), "x"},
    {"no_break_space_is_no_blank", "\xA0x\xA0", "\xA0x\xA0"},
};

class TrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, TrimBlanks) {
  EXPECT_EQ(TrimBlanks(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(Rows, TrimTest, testing::ValuesIn(kTrimCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tw::formats
