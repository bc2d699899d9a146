/*
 * Tests IniFile, the section-and-key model built from a Lines list, and its lookups ReadString,
 * ReadInteger, ReadBool, ValueExists and ReadBinaryStream. Most cases parse a small text through
 * Fill and read one value, so a row's expected value states the rule under test. Lines are
 * numbered from 0. Section and key names match without regard to letter case, including the Polish
 * letters of Windows-1250, and where a section or key repeats, the last one answers. Other tests
 * check the parsed shape directly, refilling and clearing, copying against moving the line list,
 * and lookups over thousands of names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ini_file.h"
#include "formats/lines.h"

namespace tw::formats {
namespace {

// Fills a model the way the program does: bytes into a fresh list, then SetLines.
void Fill(IniFile& ini, std::string_view text) {
  // A fresh list each time, so no lines from an earlier fill remain.
  Lines list;
  list.SetText({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  // The list is passed by name, the copying path; MovedListParsesLikeCopiedList compares it with
  // the moving one.
  ini.SetLines(list);
}

IniFile Parse(std::string_view text) {
  IniFile ini;
  Fill(ini, text);
  return ini;
}

// The sentinel default: a read that returns it found no value.
constexpr std::string_view kDefault = "<default>";

struct LookupCase {
  const char* name;
  std::string text;
  std::string section;
  std::string key;
  std::string expected;  // kDefault when the read must miss
};
// Lets gtest name a failing row instead of printing its fields.
void PrintTo(const LookupCase& row, std::ostream* os) {
  *os << row.name;
}

// Polish letters in Windows-1250: lower and upper pairs.
#define LOWER_LODZ \
  "\xB3\xF3"       \
  "d\x9F"  // "łódź"
#define UPPER_LODZ \
  "\xA3\xD3"       \
  "D\x8F"                                     // "ŁÓDŹ"
#define LOWER_KEY "\x9C\xB9\xBF\xEA\xE6\xF1"  // "śążęćń"
#define UPPER_KEY "\x8C\xA5\xAF\xCA\xC6\xD1"  // "ŚĄŻĘĆŃ"

// Each row reads one section and key from its text. Headers are trimmed, and '[]' is a section
// with the empty name. An unclosed header, or one followed by a comment, opens no section. Keys
// and values lose control bytes and spaces at their ends but keep 0x7F. The first '=' splits them.
// Quotes and ';' stay in values. Text after a NUL is not read. A lone CR breaks a line. The last
// of duplicate keys or sections answers.
const LookupCase kLookupCases[] = {
    {"header_padding_kept", "[ Start ]\nA=1", "Start", "A", "1"},
    {"empty_header_not_a_section", "[]\nA=1", "", "A", "1"},
    {"header_with_equals_read_as_entry", "[a=b]\nA=1", "a=b", "A", "1"},
    {"unclosed_header_opens_section", "[S]\n[Start\nA=1", "Start", "A", std::string(kDefault)},
    {"unclosed_header_ends_previous_section", "[S]\n[Start\nA=1", "S", "A", "1"},
    {"lone_bracket_ends_previous_section", "[S]\n[\nA=1", "S", "A", "1"},
    {"comment_after_header_accepted", "[S]\n[Start] ;note\nA=1", "Start", "A",
     std::string(kDefault)},
    {"comment_after_header_ends_section", "[S]\n[Start] ;note\nA=1", "S", "A", "1"},
    {"bom_before_first_header_accepted", "\xEF\xBB\xBF[Start]\nA=1", "Start", "A",
     std::string(kDefault)},
    {"lines_before_first_header_kept", "A=1\n[S]\nB=2", "S", "A", std::string(kDefault)},
    {"comment_line_stored", "[S]\n;A=1", "S", "A", std::string(kDefault)},
    {"indented_comment_stored", "[S]\n \t;A=1", "S", ";A", std::string(kDefault)},
    {"semicolon_in_value_cut", "[S]\nA=1 ;x", "S", "A", "1 ;x"},
    {"key_and_value_not_trimmed", "[S]\n  Typ  =  S  ", "S", "Typ", "S"},
    {"control_chars_not_trimmed", "[S]\n\x01\tA\x1F=\x02 b \x7F\t", "S", "A", "b \x7F"},
    {"second_equals_splits_value", "[S]\na=b=c", "S", "a", "b=c"},
    {"empty_value_gives_default", "[S]\nKey=", "S", "Key", ""},
    {"quotes_stripped_from_value", "[S]\nA=\"x y\"", "S", "A", "\"x y\""},
    {"first_duplicate_key_wins", "[S]\nA=1\nA=2", "S", "A", "2"},
    {"first_duplicate_section_wins", "[S]\nA=1\n[S]\nA=2", "S", "A", "2"},
    {"duplicate_sections_merged", "[S]\nA=1\nB=1\n[S]\nA=2", "S", "B", std::string(kDefault)},
    {"section_case_sensitive", "[start]\nA=1", "START", "A", "1"},
    {"key_case_sensitive", "[S]\nkey=1", "KEY", "key", std::string(kDefault)},
    {"key_case_sensitive_upper", "[S]\nkey=1", "s", "KeY", "1"},
    {"polish_section_case_sensitive", "[" LOWER_LODZ "]\nA=1", UPPER_LODZ, "A", "1"},
    {"polish_key_case_sensitive", "[S]\n" UPPER_KEY "=1", "S", LOWER_KEY, "1"},
    {"diacritic_folded_to_ascii", "[S]\n\xB9=1", "S", "a", std::string(kDefault)},
    {"bare_entry_found_by_key", "[S]\nA", "S", "A", std::string(kDefault)},
    {"bare_entry_hides_earlier_key", "[S]\nA=1\nA", "S", "A", "1"},
    {"nul_in_middle_ignored", std::string("[S]\nA=1\0\nB=2", 12), "S", "B", std::string(kDefault)},
    {"trailing_nuls_break_read", std::string("[S]\nA=1\0\0", 9), "S", "A", "1"},
    {"lone_cr_lines_merged", "[S]\rA=1\rB=2", "S", "B", "2"},
    {"empty_key_name_unreachable", "[S]\n=v", "S", "", "v"},
    {"missing_section_not_default", "[S]\nA=1", "T", "A", std::string(kDefault)},
    {"missing_key_not_default", "[S]\nA=1", "S", "B", std::string(kDefault)},
};

class LookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, ReadString) {
  const LookupCase& row = GetParam();
  const IniFile ini = Parse(row.text);
  // ReadString gives the default only when the section or key is missing; an empty value comes
  // back as the empty string.
  EXPECT_EQ(ini.ReadString(row.section, row.key, kDefault), row.expected);
}

// Test names come from the row names, which must stay unique and be valid gtest names.
INSTANTIATE_TEST_SUITE_P(Rows, LookupTest, testing::ValuesIn(kLookupCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Model, ParsedShapeKeepsOrderBareEntriesAndLineNumbers) {
  // The comments give each line's number from 0. Lines before the first header, comments and blank
  // lines make no entries, but they still count.
  const IniFile ini = Parse(
      "junk\n"        // 0: before any header
      "[A]\n"         // 1
      "; comment\n"   // 2
      "\n"            // 3
      "  k = v \n"    // 4
      "bare words\n"  // 5
      "[ B ]\r\n"     // 6
      "[A]\n"         // 7
      "x=\n");        // 8
  const auto& sections = ini.Sections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].name, "A");
  EXPECT_EQ(sections[0].line, 1u);
  ASSERT_EQ(sections[0].entries.size(), 2u);
  EXPECT_EQ(sections[0].entries[0].name, "k");
  EXPECT_EQ(sections[0].entries[0].value, "v");
  EXPECT_TRUE(sections[0].entries[0].has_equals);
  EXPECT_EQ(sections[0].entries[0].line, 4u);
  // A line without '=' becomes a bare entry: its trimmed text is the name, the value is empty and
  // has_equals is false.
  EXPECT_EQ(sections[0].entries[1].name, "bare words");
  EXPECT_EQ(sections[0].entries[1].value, "");
  EXPECT_FALSE(sections[0].entries[1].has_equals);
  EXPECT_EQ(sections[0].entries[1].line, 5u);
  EXPECT_EQ(sections[1].name, "B");
  // '[ B ]' ending in CRLF is named B: the padding and the line end are gone.
  EXPECT_EQ(sections[1].line, 6u);
  EXPECT_TRUE(sections[1].entries.empty());
  EXPECT_EQ(sections[2].line, 7u);
  ASSERT_EQ(sections[2].entries.size(), 1u);
  EXPECT_EQ(sections[2].entries[0].line, 8u);

  // FindSection ignores letter case and, for the repeated A, answers with the later section.
  EXPECT_EQ(ini.FindSection("a"), &sections[2]);
  EXPECT_EQ(ini.FindSection("b"), &sections[1]);
  EXPECT_EQ(ini.FindSection("C"), nullptr);
}

TEST(Model, FindEntryGivesTheEntryThatReadsUse) {
  const IniFile ini = Parse(
      "[A]\n"       // 0
      "k=first\n"   // 1
      "[a]\n"       // 2
      "K=second\n"  // 3
      "k\n"         // 4: bare, never read
      "k=third\n"   // 5
      "k \n");      // 6: bare again
  const auto* entry = ini.FindEntry("A", "k");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->value, "third");
  EXPECT_EQ(entry->line, 5u);
  // ReadString answers from that same entry.
  EXPECT_EQ(ini.ReadString("A", "K", kDefault), entry->value);
  EXPECT_EQ(ini.FindEntry("A", "missing"), nullptr);
  EXPECT_EQ(ini.FindEntry("B", "k"), nullptr);
  // NamesEqual folds case for Windows-1250 letters too; the two names differ only in letter case.
  EXPECT_TRUE(
      NamesEqual("\xA3\xF3"
                 "d\x9F",
                 "\xB3\xF3"
                 "D\x9F"));  // Łódź, łódź
  // A prefix is not equal: the lengths must match.
  EXPECT_FALSE(NamesEqual("a", "ab"));
}

TEST(Model, RefillReplacesContentAndIndexes) {
  // A read before the refill builds the indexes; a stale index would still answer from them.
  IniFile ini = Parse("[Old]\nA=1\n[S]\nB=old");
  ASSERT_EQ(ini.ReadString("S", "B", kDefault), "old");
  // Refilling with a new text must drop [Old] and answer from the new [S].
  Fill(ini, "[S]\nX=1\nB=new");
  EXPECT_EQ(ini.ReadString("Old", "A", kDefault), kDefault);
  EXPECT_EQ(ini.ReadString("S", "B", kDefault), "new");
  EXPECT_EQ(ini.ReadString("S", "X", kDefault), "1");

  // Clear leaves no sections, and reads after it give the default.
  ini.Clear();
  EXPECT_TRUE(ini.Sections().empty());
  EXPECT_EQ(ini.ReadString("S", "B", kDefault), kDefault);
  EXPECT_FALSE(ini.ValueExists("S", "B"));
}

// True when both models have the same sections in the same order, with equal names, line numbers
// and entries, comparing every field of each entry.
bool SameModel(const IniFile& a, const IniFile& b) {
  if (a.Sections().size() != b.Sections().size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.Sections().size(); ++i) {
    const auto& x = a.Sections()[i];
    const auto& y = b.Sections()[i];
    if (x.name != y.name || x.line != y.line || x.entries.size() != y.entries.size()) {
      return false;
    }
    for (std::size_t k = 0; k < x.entries.size(); ++k) {
      const auto& e = x.entries[k];
      const auto& f = y.entries[k];
      if (e.name != f.name || e.value != f.value || e.has_equals != f.has_equals ||
          e.line != f.line) {
        return false;
      }
    }
  }
  return true;
}

TEST(Model, MovedListParsesLikeCopiedList) {
  // Taking the line buffers over must not change a byte: long and short values, padding on
  // either side, bare entries and headers, so both string sizes and every trim are covered.
  std::vector<std::string> texts;
  // Every lookup row's text is reused, plus one with long names and values.
  for (const LookupCase& row : kLookupCases) {
    texts.push_back(row.text);
  }
  texts.push_back(
      "[S]\n   Long  =   a value well beyond the small string size   \n"
      "  a bare entry that is long enough to need the heap  \n"
      "K=0123456789abcde\nL=0123456789abcdef\n=  only a value that is long, too  \n"
      "[  a section name that is long enough for the heap  ]\nX=1");
  for (const std::string& text : texts) {
    Lines list;
    list.SetText({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    IniFile copied;
    // Copies first, while the list is still whole for the moving fill.
    copied.SetLines(list);
    IniFile moved;
    moved.SetLines(std::move(list));
    EXPECT_TRUE(SameModel(copied, moved)) << text;
    // Moving empties the source list.
    EXPECT_EQ(list.Count(), 0u);
  }
  Lines list;
  const std::string text = texts.back();
  list.SetText({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  IniFile moved;
  moved.SetLines(std::move(list));
  // "long" finds "Long" through case folding, and the value comes back without its padding.
  EXPECT_EQ(moved.ReadString("S", "long", kDefault), "a value well beyond the small string size");
  EXPECT_EQ(moved.ReadString("S", "L", kDefault), "0123456789abcdef");
  // The entry written as '=' followed by a value has the empty name and is reached with the empty
  // key.
  EXPECT_EQ(moved.ReadString("S", "", kDefault), "only a value that is long, too");
  // The long bare line keeps its trimmed text as the entry name.
  EXPECT_EQ(moved.Sections()[0].entries[1].name,
            "a bare entry that is long enough to need the heap");
}

TEST(Model, ManySectionsAndKeysShareBucketsCorrectly) {
  // Far more names than buckets, so chains are long and names with equal buckets must be told
  // apart by comparison; every section also appears twice to exercise last-wins in chains.
  std::string text;
  constexpr int kSections = 700;
  constexpr int kKeys = 300;
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = 0; s < kSections; ++s) {
      text += "[Scene" + std::to_string(s) + "]\n";
      // Pass 0 writes k0 to k2 in each section; pass 1 writes kKeys / 100 = 3 keys whose values
      // are one million higher.
      for (int k = 0; k < (pass == 0 ? 3 : kKeys / 100); ++k) {
        text +=
            "k" + std::to_string(k) + "=" + std::to_string(pass * 1000000 + s * 1000 + k) + "\n";
      }
    }
  }
  text += "[Big]\n";
  // One more section with 3000 keys.
  for (int k = 0; k < kKeys * 10; ++k) {
    text += "Key" + std::to_string(k) + "=" + std::to_string(k) + "\n";
  }
  const IniFile ini = Parse(text);
  for (int s = 0; s < kSections; ++s) {
    const std::string section = "scene" + std::to_string(s);
    // Reads lower-case sections with upper-case keys. The second [SceneN] wins, so s = 5, k = 2
    // gives 1000000 + 5000 + 2 = 1005002.
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(ini.ReadInteger(section, "K" + std::to_string(k), -1), 1000000 + s * 1000 + k)
          << section << " k" << k;
    }
  }
  for (int k = 0; k < kKeys * 10; ++k) {
    // The big section's keys, again in another letter case.
    ASSERT_EQ(ini.ReadInteger("BIG", "key" + std::to_string(k), -1), k);
  }
}

struct IntegerCase {
  const char* name;
  std::string value;                     // the text after "A="
  std::optional<std::int32_t> expected;  // nullopt: the default
};
void PrintTo(const IntegerCase& row, std::ostream* os) {
  *os << row.name;
}

// An unusual default, so a miss can't pass for a parsed 0 or -1.
constexpr std::int32_t kIntDefault = 777;

// nullopt rows must fall back to the default. A leading '-' or '+' and decimal leading zeros read
// as decimal. '$', '0x', '0X', 'x' or 'X' start hex, with digits in either case. Any other
// character, a sign before hex, or an empty value gives the default. A value outside 32 bits is
// refused, while hex of up to eight significant digits is taken as the 32-bit pattern: '$FFFFFFFF'
// gives -1 and '0x80000000' the lowest int.
const IntegerCase kIntegerCases[] = {
    {"plain_decimal_rejected", "12", 12},
    {"plus_sign_rejected", "+12", 12},
    {"minus_sign_lost", "-12", -12},
    {"leading_zeros_rejected_or_octal", "0012", 12},
    {"zero_rejected", "0", 0},
    {"minus_zero_rejected", "-0", 0},
    {"dollar_hex_rejected", "$1F", 31},
    {"zero_x_hex_rejected", "0x1F", 31},
    {"upper_zero_x_hex_rejected", "0X1f", 31},
    {"bare_x_hex_rejected", "x1F", 31},
    {"bare_upper_x_hex_rejected", "X1F", 31},
    {"hex_leading_zeros_rejected", "$000000001F", 31},
    {"inner_space_accepted", "1 2", std::nullopt},
    {"unit_suffix_accepted", "12 px", std::nullopt},
    {"empty_accepted_as_zero", "", std::nullopt},
    {"lone_minus_accepted", "-", std::nullopt},
    {"lone_plus_accepted", "+", std::nullopt},
    {"lone_dollar_accepted", "$", std::nullopt},
    {"lone_zero_x_accepted", "0x", std::nullopt},
    {"signed_hex_accepted", "-$1F", std::nullopt},
    {"plus_signed_hex_accepted", "+0x1F", std::nullopt},
    {"zero_x_after_zero_accepted", "00x1F", std::nullopt},
    {"decimal_point_accepted", "1.5", std::nullopt},
    {"bad_hex_digit_accepted", "$1G", std::nullopt},
    {"word_accepted", "True", std::nullopt},
    {"max_int_rejected", "2147483647", 2147483647},
    {"max_int_plus_one_wraps", "2147483648", std::nullopt},
    {"min_int_rejected", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"min_int_minus_one_wraps", "-2147483649", std::nullopt},
    {"huge_decimal_overflows_silently", "99999999999999999999", std::nullopt},
    {"all_ones_hex_not_negative", "$FFFFFFFF", -1},
    {"high_bit_hex_not_negative", "0x80000000", std::numeric_limits<std::int32_t>::min()},
    {"nine_digit_hex_wraps", "$100000000", std::nullopt},
    {"nine_digit_hex_with_leading_zero_rejected", "$0FFFFFFFF", -1},
};

class IntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTest, ReadInteger) {
  const IntegerCase& row = GetParam();
  const IniFile ini = Parse("[S]\nA=" + row.value);
  // value_or turns a nullopt row into the default it must fall back to.
  EXPECT_EQ(ini.ReadInteger("S", "A", kIntDefault), row.expected.value_or(kIntDefault));
}

INSTANTIATE_TEST_SUITE_P(Rows, IntegerTest, testing::ValuesIn(kIntegerCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Integer, MissingKeyOrSectionGivesDefault) {
  const IniFile ini = Parse("[S]\nA=5");
  EXPECT_EQ(ini.ReadInteger("S", "B", -3), -3);
  EXPECT_EQ(ini.ReadInteger("T", "A", -3), -3);
}

TEST(Integer, ConversionSkipsOnlyLeadingSpaces) {
  std::int32_t value = 0;
  // ParseInteger skips leading spaces only. A trailing space, a tab in front, or nothing but
  // spaces makes it return false.
  EXPECT_TRUE(ParseInteger("  12", value));
  EXPECT_EQ(value, 12);
  // Hex prefixes work after the spaces too: " 0x10" is 16.
  EXPECT_TRUE(ParseInteger(" 0x10", value));
  EXPECT_EQ(value, 16);
  EXPECT_FALSE(ParseInteger("12 ", value));
  EXPECT_FALSE(ParseInteger("\t12", value));
  EXPECT_FALSE(ParseInteger("   ", value));
}

struct BoolCase {
  const char* name;
  const char* text;              // nullptr: no such key
  std::optional<bool> expected;  // nullopt: the default
};
void PrintTo(const BoolCase& row, std::ostream* os) {
  *os << row.name;
}

// ReadBool reads the value as an integer: 0 is false, and any other integer, hex included, is
// true. Words, an empty value and a missing key give the default.
const BoolCase kBoolCases[] = {
    {"zero_read_as_true", "0", false},
    {"one_read_as_false", "1", true},
    {"minus_one_read_as_false", "-1", true},
    {"two_read_as_false", "2", true},
    {"hex_ten_read_as_false", "$10", true},
    {"word_true_parsed", "True", std::nullopt},
    {"word_yes_parsed", "yes", std::nullopt},
    {"empty_read_as_false", "", std::nullopt},
    {"missing_key_read_as_false", nullptr, std::nullopt},
};

class BoolTest : public testing::TestWithParam<BoolCase> {};

TEST_P(BoolTest, ReadBool) {
  const BoolCase& row = GetParam();
  const IniFile ini =
      Parse(std::string("[S]\n") + (row.text != nullptr ? std::string("A=") + row.text : ""));
  // Each row is read with both defaults, so a row that must give the default can't pass through a
  // parsed value that happens to equal one of them.
  for (bool default_value : {false, true}) {
    EXPECT_EQ(ini.ReadBool("S", "A", default_value), row.expected.value_or(default_value))
        << "default " << default_value;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BoolTest, testing::ValuesIn(kBoolCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct ExistsCase {
  const char* name;
  std::string text;
  std::string section;
  std::string key;
  bool expected;
};
void PrintTo(const ExistsCase& row, std::ostream* os) {
  *os << row.name;
}

// ValueExists is true for a key with '=' even when its value is empty, in any letter case. Only
// the last of duplicate sections is searched. A bare entry does not count as its own name, but it
// makes the empty name exist, as does an entry written '=value'.
const ExistsCase kExistsCases[] = {
    {"empty_value_reported_missing", "[S]\nKey=", "S", "Key", true},
    {"other_letter_case_missed", "[S]\nKey=1", "s", "KEY", true},
    {"polish_letter_case_missed", "[S]\n" LOWER_KEY "=1", "S", UPPER_KEY, true},
    {"missing_key_reported", "[S]\nKey=1", "S", "Other", false},
    {"missing_section_reported", "[S]\nKey=1", "T", "Key", false},
    {"earlier_duplicate_section_consulted", "[S]\nKey=1\n[S]\nOther=1", "S", "Key", false},
    {"bare_entry_reported_as_key", "[S]\nKey", "S", "Key", false},
    {"bare_entry_not_an_empty_name", "[S]\nKey", "S", "", true},
    {"key_without_name_is_the_empty_name", "[S]\nA=1\n=2", "S", "", true},
    {"no_bare_entry_no_empty_name", "[S]\nA=1\nB=2", "S", "", false},
    {"bare_entry_of_earlier_duplicate_section_ignored", "[S]\nKey\n[S]\nA=1", "S", "", false},
};

class ExistsTest : public testing::TestWithParam<ExistsCase> {};

TEST_P(ExistsTest, ValueExists) {
  const ExistsCase& row = GetParam();
  EXPECT_EQ(Parse(row.text).ValueExists(row.section, row.key), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExistsTest, testing::ValuesIn(kExistsCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct BinaryCase {
  const char* name;
  const char* value;  // nullptr: no such key
  std::vector<std::uint8_t> stream_before;
  // Where in the stream the decoded bytes start.
  std::size_t position;
  std::vector<std::uint8_t> stream_after;
  // What ReadBinaryStream must return.
  int result;
};
void PrintTo(const BinaryCase& row, std::ostream* os) {
  *os << row.name;
}

// Hex pairs in either case become bytes written from position, and an odd last digit is dropped. A
// pair with a non-hex digit comes out as 0, and so does the pair after it, yet both count. The
// stream grows by the number of bytes decoded, and the result runs from position to the new end:
// {1, 2, 3} at position 1 with 4D42 becomes {1, 0x4D, 0x42, 0, 0}, result 5 - 1 = 4. A missing key
// or empty value leaves the stream as it was and gives 0.
const BinaryCase kBinaryCases[] = {
    {"upper_hex_not_decoded", "4D42", {}, 0, {0x4D, 0x42}, 2},
    {"lower_hex_not_decoded", "4d42", {}, 0, {0x4D, 0x42}, 2},
    {"odd_digit_not_ignored", "4D4", {}, 0, {0x4D}, 1},
    {"empty_value_changes_stream", "", {}, 0, {}, 0},
    {"missing_key_changes_stream", nullptr, {7}, 0, {7}, 0},
    {"bad_pair_not_stopping", "4Dz042", {}, 0, {0x4D, 0x00, 0x00}, 3},
    {"bad_low_digit_not_stopping", "4D0~42", {}, 0, {0x4D, 0x00, 0x00}, 3},
    {"appended_at_wrong_offset", "4D42", {1, 2, 3}, 3, {1, 2, 3, 0x4D, 0x42}, 2},
    {"grown_from_position_not_size", "4D42", {1, 2, 3}, 1, {1, 0x4D, 0x42, 0, 0}, 4},
};

class BinaryTest : public testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryTest, ReadBinaryStream) {
  const BinaryCase& row = GetParam();
  const IniFile ini =
      Parse(std::string("[S]\n") + (row.value != nullptr ? std::string("B=") + row.value : ""));
  // A copy, since the row is const and the read changes the stream.
  std::vector<std::uint8_t> stream = row.stream_before;
  EXPECT_EQ(ini.ReadBinaryStream("S", "B", stream, row.position), row.result);
  EXPECT_EQ(stream, row.stream_after);
}

INSTANTIATE_TEST_SUITE_P(Rows, BinaryTest, testing::ValuesIn(kBinaryCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tw::formats
