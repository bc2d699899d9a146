/*
 * Checks the Windows-1250 helpers: byte-wise upper-casing, whole-text upper-casing, and conversion
 * to and from UTF-8. Table rows feed parameterized suites named after each row. The conversion of
 * every byte is compared with the system iconv, and that test is skipped where iconv lacks CP1250.
 */
#include "formats/win1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <ostream>
#include <string>

namespace tw::formats {
namespace {

// One upper-casing row: the byte given as lower must map to upper, and upper must map to itself.
struct UpperCase {
  const char* name;
  char lower;
  char upper;
};
// gtest finds this overload through argument lookup, so a failing row prints its name rather than
// its raw bytes.
void PrintTo(const UpperCase& row, std::ostream* os) {
  *os << row.name;
}

// The expected bytes, not the row names, define the behaviour; in rows whose two bytes are equal,
// both checks call Win1250Upper on the same byte and require it to come back unchanged.
const UpperCase kUpperCases[] = {
    {"ascii_letter_unchanged", 'q', 'Q'},           {"a_ogonek_unchanged", '\xB9', '\xA5'},
    {"c_acute_unchanged", '\xE6', '\xC6'},          {"e_ogonek_unchanged", '\xEA', '\xCA'},
    {"l_stroke_unchanged", '\xB3', '\xA3'},         {"n_acute_unchanged", '\xF1', '\xD1'},
    {"o_acute_unchanged", '\xF3', '\xD3'},          {"s_acute_unchanged", '\x9C', '\x8C'},
    {"z_acute_unchanged", '\x9F', '\x8F'},          {"z_dot_unchanged", '\xBF', '\xAF'},
    {"s_caron_unchanged", '\x9A', '\x8A'},          {"t_caron_unchanged", '\x9D', '\x8D'},
    {"z_caron_unchanged", '\x9E', '\x8E'},          {"s_cedilla_unchanged", '\xBA', '\xAA'},
    {"l_caron_unchanged", '\xBE', '\xBC'},          {"t_cedilla_unchanged", '\xFE', '\xDE'},
    {"division_sign_shifted", '\xF7', '\xF7'},      {"sharp_s_shifted", '\xDF', '\xDF'},
    {"micro_sign_shifted", '\xB5', '\xB5'},         {"dot_above_shifted", '\xFF', '\xFF'},
    {"upper_letter_shifted_again", '\xA3', '\xA3'}, {"digit_shifted", '7', '7'},
    {"brace_shifted_like_ascii_letter", '{', '{'},
};

class UpperTest : public testing::TestWithParam<UpperCase> {};

TEST_P(UpperTest, Win1250Upper) {
  EXPECT_EQ(Win1250Upper(GetParam().lower), GetParam().upper);
  // Applying the mapping to an upper-case result must change nothing.
  EXPECT_EQ(Win1250Upper(GetParam().upper), GetParam().upper);
}

// The generator turns each row's name into the test name, so names must stay unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, UpperTest, testing::ValuesIn(kUpperCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Win1250, UpperCaseConvertsWholeText) {
  EXPECT_EQ(Win1250UpperCase("Za\xBF\xF3\xB3\xE6 g\xEA\x9C"
                             "l\xB9 ja\x9F\xF1"),
            "ZA\xAF\xD3\xA3\xC6 G\xCA\x8C"
            "L\xA5 JA\x8F\xD1");
}

// The system's iconv is an independent reference for the code page: every byte must convert
// as it does there, and the bytes iconv rejects are the undefined ones.
std::optional<std::string> IconvToUtf8(char byte) {
  // The converter is opened and closed on each call; nullopt means only that it could not be
  // opened, never that the byte was rejected.
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return std::nullopt;
  }
  char in[1] = {byte};
  // Eight bytes hold the UTF-8 form of any single character, which is at most four bytes.
  char out[8] = {};
  char* in_ptr = in;
  char* out_ptr = out;
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  const std::size_t status = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  // A rejected byte yields the replacement character's UTF-8 bytes, the same form the test expects
  // from Win1250ToUtf8 for an undefined byte.
  if (status == static_cast<std::size_t>(-1)) {
    return std::string("\xEF\xBF\xBD");  // U+FFFD
  }
  // Only the bytes iconv wrote are kept, because out_left counts the space still free: a two-byte
  // result leaves out_left at 6, giving a length of 8 - 6 = 2.
  return std::string(out, sizeof out - out_left);
}

TEST(Win1250, EveryByteConvertsAsTheSystemCodePageDoes) {
  // Probing with an ASCII byte shows whether CP1250 is available, and the loop below dereferences
  // the result on that basis.
  if (!IconvToUtf8('a')) {
    GTEST_SKIP() << "iconv has no CP1250";
  }
  // Byte 0 is left out, so the loop covers the other 255 values.
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    const char c = static_cast<char>(byte);
    const std::string utf8 = Win1250ToUtf8(std::string(1, c));
    EXPECT_EQ(utf8, *IconvToUtf8(c)) << "byte " << byte;
    // The round trip is asserted only for defined bytes, since an undefined byte maps to the
    // replacement character and cannot convert back to itself.
    if (utf8 != "\xEF\xBF\xBD") {
      EXPECT_EQ(Utf8ToWin1250(utf8), std::string(1, c)) << "byte " << byte;
    }
  }
}

struct ToWin1250Case {
  const char* name;
  std::string utf8;
  std::string expected;
};
void PrintTo(const ToWin1250Case& row, std::ostream* os) {
  *os << row.name;
}

// The expected strings, not the row names, fix the behaviour: for example, a lone "\xC5" before
// "a" gives "?a" with the "a" kept, a stray "\x80" between letters becomes "?", and an embedded
// NUL is copied through because the string is built with an explicit length of 3.
const ToWin1250Case kToWin1250Cases[] = {
    {"polish_pangram_mangled", "Zażółć gęślą jaźń",
     "Za\xBF\xF3\xB3\xE6 g\xEA\x9C"
     "l\xB9 ja\x9F\xF1"},
    {"euro_sign_lost", "€", "\x80"},
    {"unmapped_character_dropped", "a中b", "a?b"},
    {"four_byte_character_misread", "a😀b", "a?b"},
    {"replacement_character_mapped_to_undefined_byte", "\xEF\xBF\xBD", "?"},
    {"truncated_sequence_swallows_next",
     "\xC5"
     "a",
     "?a"},
    {"stray_continuation_byte_kept",
     "a\x80"
     "b",
     "a?b"},
    {"overlong_ascii_accepted", "\xC1\x81", "??"},
    {"nul_treated_as_end", std::string("a\0b", 3), std::string("a\0b", 3)},
};

class ToWin1250Test : public testing::TestWithParam<ToWin1250Case> {};

TEST_P(ToWin1250Test, Utf8ToWin1250) {
  EXPECT_EQ(Utf8ToWin1250(GetParam().utf8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ToWin1250Test, testing::ValuesIn(kToWin1250Cases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tw::formats
