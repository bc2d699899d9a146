// The tool's argument reading: options with and without values, operands that look like
// options, and "--", after which everything is an operand.
#include "toolcore/arguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tw::tool {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// A spec with a description takes a value, and the description completes the missing-value
// message, "--format needs dot or svg". An empty description makes a flag, which has no =value
// form, so "--plain=1" is an unknown option.
constexpr OptionSpec kSpecs[] = {{"--format", "dot or svg"}, {"--plain", ""}};

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> args;
  // How a dashed word that matches no spec is treated: refused, refused only when it starts with
  // two dashes, or taken as an operand.
  OtherDashed other;
  // Options in the order given; a flag's value is the empty string.
  Options options;
  std::vector<std::string> operands;
  const char* usage_error;  // nullptr: no error
};
// gtest prints the row by its name in failure messages instead of dumping its bytes.
void PrintTo(const ArgumentsCase& row, std::ostream* os) {
  *os << row.name;
}

// A value is taken after its option even when it looks like an option or is "--". A lone "-" is an
// operand. After a bare "--", every word is an operand, a later "--" included.
const ArgumentsCase kCases[] = {
    {"operands_only", {"a", "b"}, OtherDashed::kRefused, {}, {"a", "b"}, nullptr},
    {"option_with_value_apart",
     {"game", "--format", "svg"},
     OtherDashed::kRefused,
     {{"--format", "svg"}},
     {"game"},
     nullptr},
    {"option_with_value_after_equals",
     {"--format=svg", "game"},
     OtherDashed::kRefused,
     {{"--format", "svg"}},
     {"game"},
     nullptr},
    {"value_that_looks_like_an_option",
     {"--format", "--plain"},
     OtherDashed::kRefused,
     {{"--format", "--plain"}},
     {},
     nullptr},
    {"value_missing",
     {"game", "--format"},
     OtherDashed::kRefused,
     {},
     {},
     "--format needs dot or svg"},
    {"flag_has_no_equals_form",
     {"--plain=1"},
     OtherDashed::kRefused,
     {},
     {},
     "unknown option --plain=1"},
    {"unknown_option_refused", {"-v", "game"}, OtherDashed::kRefused, {}, {}, "unknown option -v"},
    {"standard_input_is_an_operand", {"-"}, OtherDashed::kRefused, {}, {"-"}, nullptr},
    {"single_dash_word_kept_when_only_doubled_are_refused",
     {"-5"},
     OtherDashed::kRefusedDoubled,
     {},
     {"-5"},
     nullptr},
    {"doubled_dash_word_refused",
     {"--verbose"},
     OtherDashed::kRefusedDoubled,
     {},
     {},
     "unknown option --verbose"},
    {"dashed_words_are_operands", {"-h", "--x"}, OtherDashed::kOperand, {}, {"-h", "--x"}, nullptr},
    {"double_dash_ends_the_options",
     {"--plain", "--", "--format", "-v", "--"},
     OtherDashed::kRefused,
     {{"--plain", ""}},
     {"--format", "-v", "--"},
     nullptr},
    {"double_dash_as_an_options_value",
     {"--format", "--", "x"},
     OtherDashed::kRefused,
     {{"--format", "--"}},
     {"x"},
     nullptr},
};

class ArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, SplitsOptionsAndOperands) {
  const ArgumentsCase& row = GetParam();
  // A row either parses and must expect no error, or throws UsageError and must expect exactly
  // that message; any other exception fails the test.
  try {
    const Arguments parsed = ParseArguments(row.args, kSpecs, row.other);
    EXPECT_EQ(row.usage_error, nullptr) << "no usage error";
    EXPECT_EQ(parsed.options, row.options);
    EXPECT_EQ(parsed.operands, row.operands);
  } catch (const UsageError& e) {
    ASSERT_NE(row.usage_error, nullptr) << e.message;
    EXPECT_EQ(e.message, row.usage_error);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ArgumentsTest, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// "--format" given twice, once apart and once with =, counts 2, and the later value "svg" wins. An
// option never given has no value.
TEST(Arguments, LastValueCountsAndEachIsCounted) {
  const Arguments parsed =
      ParseArguments({"--format", "dot", "--plain", "--format=svg"}, kSpecs, OtherDashed::kRefused);
  EXPECT_EQ(parsed.Value("--format"), "svg");
  EXPECT_EQ(parsed.Count("--format"), 2u);
  EXPECT_TRUE(parsed.Has("--plain"));
  EXPECT_FALSE(parsed.Value("--other").has_value());
}

}  // namespace
}  // namespace tw::tool
