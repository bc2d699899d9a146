// The game rules that the engine and the authors' tool share: node types, text-line keys, the
// moves' keys and the picture decision.
#include "engine/game_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "base/error.h"
#include "engine/picture_format.h"
#include "formats/ini_file.h"
#include "formats/lines.h"

namespace tw::engine {
namespace {

// Each row gives a key, whether it has the text-line shape (IsTextLineKey), and the line number
// TextLineNumber returns for it. There is no number when the digits are not a plain non-negative
// decimal that fits in a long long.
struct TextLineCase {
  const char* name;
  const char* key;
  bool looks_like_line;
  std::optional<long long> line;
};
// This lets gtest name a failing row by its name rather than by its bytes.
void PrintTo(const TextLineCase& row, std::ostream* os) {
  *os << row.name;
}

// The rows with leading_zero, minus_zero, plus_sign, trailing_letter and beyond_long_long still
// have the line shape but give no number. "0_1" starts with the digit zero, not the letter O, so
// it lacks the shape.
const TextLineCase kTextLineCases[] = {
    {"first_line", "O_0", true, 0},
    {"lower_case_o", "o_12", true, 12},
    {"prefix_alone", "O_", true, std::nullopt},
    {"leading_zero", "O_01", true, std::nullopt},
    {"minus_zero", "O_-0", true, std::nullopt},
    {"plus_sign", "O_+1", true, std::nullopt},
    {"trailing_letter", "O_1x", true, std::nullopt},
    {"beyond_long_long", "O_99999999999999999999", true, std::nullopt},
    {"zero_letter_instead_of_o", "0_1", false, std::nullopt},
    {"other_key", "OC", false, std::nullopt},
};

class TextLineTest : public testing::TestWithParam<TextLineCase> {};

TEST_P(TextLineTest, KeyGivesItsLine) {
  const TextLineCase& row = GetParam();
  EXPECT_EQ(IsTextLineKey(row.key), row.looks_like_line);
  EXPECT_EQ(TextLineNumber(row.key), row.line);
  // A row that has a number must round-trip: "o_12" gives 12, TextLineKey(12) builds a key, and
  // that key parses back to 12.
  if (row.line) {
    EXPECT_EQ(TextLineNumber(TextLineKey(*row.line)), row.line);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, TextLineTest, testing::ValuesIn(kTextLineCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct PictureCase {
  const char* name;
  const char* picture;
  const char* extension;
  bool animates;
  // The rows run from the file name to its extension, to whether it animates and to its format.
  std::optional<PictureFormat> still;  // nothing: an unknown extension
};
void PrintTo(const PictureCase& row, std::ostream* os) {
  *os << row.name;
}

// The extension is the text after the last dot, and only if no folder separator or colon follows
// that dot. Only a lower-case "gif" animates, while the format lookup ignores case. The png
// extension and the empty extension are unknown.
const PictureCase kPictureCases[] = {
    {"gif_in_lower_case_animates", "media\\flame.gif", "gif", true, PictureFormat::Gif},
    {"gif_in_capitals_is_still", "flame.GIF", "GIF", false, PictureFormat::Gif},
    {"jpeg_any_case", "dir/x.tar.JpEg", "JpEg", false, PictureFormat::Jpeg},
    {"jpg", "hall.jpg", "jpg", false, PictureFormat::Jpeg},
    {"bitmap", "c:pic.Bmp", "Bmp", false, PictureFormat::Bitmap},
    {"icon", "lamp.ico", "ico", false, PictureFormat::Icon},
    {"windows_metafile", "map.wmf", "wmf", false, PictureFormat::Wmf},
    {"enhanced_metafile", "map.EMF", "EMF", false, PictureFormat::Emf},
    {"dot_only_in_a_folder", "a\\b.c\\pic", "", false, std::nullopt},
    {"dot_before_a_drive_colon", "x.y:pic", "", false, std::nullopt},
    {"trailing_dot", "pic.", "", false, std::nullopt},
    {"png_is_unknown", "photo.png", "png", false, std::nullopt},
    {"no_extension", "photo", "", false, std::nullopt},
};

class PictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, ExtensionDecidesHowItShows) {
  const PictureCase& row = GetParam();
  EXPECT_EQ(PictureExtension(row.picture), row.extension);
  EXPECT_EQ(IsAnimationName(row.picture), row.animates);
  if (row.still) {
    EXPECT_EQ(PictureFormatFor(row.extension), *row.still);
  } else {
    // PictureFormatFor must throw for these rows. For "png" the message reads "Unknown picture
    // file extension (.png)".
    try {
      PictureFormatFor(row.extension);
      ADD_FAILURE() << "no failure for ." << row.extension;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "Unknown picture file extension (." + std::string(row.extension) + ")");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PictureTest, testing::ValuesIn(kPictureCases),
                         [](const auto& row) { return std::string(row.param.name); });

// This builds an IniFile model from raw text by splitting it into lines first.
formats::IniFile Model(const std::string& text) {
  formats::Lines lines;
  lines.SetText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  formats::IniFile model;
  model.SetLines(lines);
  return model;
}

TEST(NodeTypes, ExactLettersActAndMissingTypIsNoNode) {
  EXPECT_EQ(ParseNodeType("S"), NodeType::kChoices);
  EXPECT_EQ(ParseNodeType("K"), NodeType::kDirections);
  EXPECT_EQ(ParseNodeType("I"), NodeType::kItem);
  EXPECT_EQ(ParseNodeType("E"), NodeType::kEnd);
  EXPECT_EQ(ParseNodeType("s"), NodeType::kOther);
  EXPECT_EQ(ParseNodeType(" S"), NodeType::kOther);
  EXPECT_EQ(ParseNodeType(""), NodeType::kOther);

  // The section "a" finds [A]. "typ=" in D is read as an empty type, while B's missing Typ, C's
  // value and a missing section each give nothing.
  const formats::IniFile game = Model("[A]\nTyp=s\n[B]\nOC=1\n[C]\nTyp=@~~@\n[D]\ntyp=\n");
  EXPECT_EQ(ReadNodeType(game, "a"), "s");
  EXPECT_EQ(ReadNodeType(game, "B"), std::nullopt);
  EXPECT_EQ(ReadNodeType(game, "C"), std::nullopt);
  EXPECT_EQ(ReadNodeType(game, "D"), "");
  EXPECT_EQ(ReadNodeType(game, "Missing"), std::nullopt);
}

// The comparison of addresses checks that MoveOf returns the table's own entry. Move number 1 owns
// p1, W1P, W1U and UT1.
TEST(Moves, EachButtonReadsItsOwnKeys) {
  // Every move appears once, in the order of ActionButton, and its keys carry its number.
  for (std::size_t i = 0; i < kMoves.size(); ++i) {
    const MoveKeys& move = kMoves[i];
    EXPECT_EQ(static_cast<std::size_t>(move.button), i);
    EXPECT_EQ(&MoveOf(move.button), &move);
    const std::string n = std::to_string(move.number);
    EXPECT_EQ(move.points_key, "p" + n) << move.button_name;
    EXPECT_EQ(move.required_key, "W" + n + "P") << move.button_name;
    EXPECT_EQ(move.uses_up_key, "W" + n + "U") << move.button_name;
    EXPECT_EQ(move.missing_key, "UT" + n) << move.button_name;
    // The first four moves are choices, with a label key and no direction. The rest are
    // directions, with a direction and no label key.
    const bool choice = i < 4;
    EXPECT_EQ(move.direction.empty(), choice) << move.button_name;
    EXPECT_EQ(move.label_key.empty(), !choice) << move.button_name;
  }
  // Only choice nodes and direction nodes have moves: s3a is the third choice's target and rjmp
  // the fourth direction's.
  ASSERT_EQ(MovesOf(NodeType::kChoices).size(), 4u);
  EXPECT_EQ(MovesOf(NodeType::kChoices)[2].target_key, "s3a");
  ASSERT_EQ(MovesOf(NodeType::kDirections).size(), 4u);
  EXPECT_EQ(MovesOf(NodeType::kDirections)[3].target_key, "rjmp");
  EXPECT_TRUE(MovesOf(NodeType::kItem).empty());
  EXPECT_TRUE(MovesOf(NodeType::kEnd).empty());
  EXPECT_TRUE(MovesOf(NodeType::kOther).empty());
}

}  // namespace
}  // namespace tw::engine
