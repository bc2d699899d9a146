/*
 * Checks ReadSkin, which turns a skin model into a list of settings in the order the window
 * applies them. Skins are built as text with SkinModel and pictures as hex lines from fixtures,
 * and each reading is turned into strings by Describe so whole lists can be compared. Tables then
 * check where each number, flag and colour key lands, how unreadable or out-of-range values fall
 * back to defaults or bounds, and that a colour that fails to convert stops the reading at its key
 * while keeping every setting before it.
 */
#include "skin/skin_schema.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "skin_layout/skin_model.h"

namespace tw::skin {
namespace {

using testing::PictureLine;
using testing::SkinModel;

// One setting as "Section/Key Control.property=value", the form the tables below use.
std::string Describe(const Setting& s) {
  std::string value;
  // The property picks which Setting field carries the value; anything not listed here is a plain
  // number.
  switch (s.property) {
    case Property::Shaped:
    case Property::Flat:
      value = s.flag ? "true" : "false";
      break;
    case Property::FillColour:
    case Property::FontColour: {
      char hex[16];
      // "%06X" is a minimum width, so system colours such as 0x8000000F print all eight digits.
      std::snprintf(hex, sizeof hex, "0x%06X", static_cast<unsigned>(s.colour));
      value = hex;
      break;
    }
    case Property::FontName:
      value = "'" + s.text + "'";
      break;
    case Property::Mask:
    case Property::Background:
    case Property::NormalPicture:
    case Property::HighlightPicture:
    case Property::IconPicture:
      value = std::to_string(s.picture.size()) + " bytes";
      // A picture setting without bytes still names the built-in picture used in its place, which
      // is why the defaults table shows "0 bytes else ...".
      if (!s.fallback.empty()) {
        value += " else " + std::string(s.fallback);
      }
      break;
    default:
      value = std::to_string(s.number);
  }
  return std::string(s.section) + "/" + std::string(s.key) + " " +
         std::string(ControlName(s.control)) + "." + std::string(PropertyName(s.property)) + "=" +
         value;
}

// Keeps the reading's order, so comparing the lists also checks the order the settings are applied
// in.
std::vector<std::string> DescribeAll(const SkinReading& reading) {
  std::vector<std::string> out;
  for (const Setting& s : reading.settings) {
    out.push_back(Describe(s));
  }
  return out;
}

// Every key of an empty skin, in the order the window applies them, with its default.
const std::vector<std::string> kEmptySkin = {
    "Skin/En Window.shaped=false",
    "Skin/W Window.width=623",
    "Skin/H Window.height=364",
    "PC1/S PC1.width=209",
    "PC1/W PC1.height=153",
    "PC1/T PC1.top=144",
    "PC1/L PC1.left=24",
    "PC1/Border PC1.border=0",
    "PC1/Color PC1.colour=0xDFDFDF",
    "OP1/S Op1.width=209",
    "OP1/W Op1.height=88",
    "OP1/T Op1.top=49",
    "OP1/L Op1.left=24",
    "OP1/Flat Op1.flat=false",
    "OP1/Color Op1.colour=0xFFFFFF",
    "OP1/FColor Op1.font colour=0x000000",
    "OP1/FName Op1.font name='Arial'",
    "OP1/FSize Op1.font size=8",
    "PRys/S PRys.width=241",
    "PRys/W PRys.height=249",
    "PRys/T PRys.top=48",
    "PRys/L PRys.left=248",
    "PRys/Border PRys.border=4",
    "PRys/RColor Rys.colour=0x808080",
    "PRys/Color PRys.colour=0xC0C0C0",
    "PClose/T BClose.top=16",
    "PClose/L BClose.left=464",
    "PClose/MP1 BClose.normal picture=0 bytes else BUTC",
    "PClose/MP2 BClose.highlight picture=0 bytes else BUTC2",
    "PMini/T BMsk.top=16",
    "PMini/L BMsk.left=430",
    "PMini/MP1 BMsk.normal picture=0 bytes else BUTM",
    "PMini/MP2 BMsk.highlight picture=0 bytes else BUTM2",
    "PMenu/T BMenu.top=16",
    "PMenu/L BMenu.left=396",
    "PMenu/MP1 BMenu.normal picture=0 bytes else BUTME",
    "PMenu/MP2 BMenu.highlight picture=0 bytes else BUTME2",
    "P1/T b1.top=16",
    "P1/L b1.left=464",
    "P1/MP1 b1.normal picture=0 bytes else BUT1",
    "P1/MP2 b1.highlight picture=0 bytes else BUT12",
    "P2/T b2.top=16",
    "P2/L b2.left=464",
    "P2/MP1 b2.normal picture=0 bytes else BUT2",
    "P2/MP2 b2.highlight picture=0 bytes else BUT22",
    "P3/T b3.top=16",
    "P3/L b3.left=464",
    "P3/MP1 b3.normal picture=0 bytes else BUT3",
    "P3/MP2 b3.highlight picture=0 bytes else BUT32",
    "P4/T b4.top=16",
    "P4/L b4.left=464",
    "P4/MP1 b4.normal picture=0 bytes else BUT4",
    "P4/MP2 b4.highlight picture=0 bytes else BUT42",
    "PG/T BG.top=16",
    "PG/L BG.left=464",
    "PG/MP1 BG.normal picture=0 bytes else BUTG",
    "PG/MP2 BG.highlight picture=0 bytes else BUTG2",
    "PD/T BD.top=16",
    "PD/L BD.left=464",
    "PD/MP1 BD.normal picture=0 bytes else BUTD",
    "PD/MP2 BD.highlight picture=0 bytes else BUTD2",
    "Pl/T BL.top=16",
    "Pl/L BL.left=464",
    "Pl/MP1 BL.normal picture=0 bytes else BUTL",
    "Pl/MP2 BL.highlight picture=0 bytes else BUTL2",
    "PP/T BP.top=16",
    "PP/L BP.left=464",
    "PP/MP1 BP.normal picture=0 bytes else BUTP",
    "PP/MP2 BP.highlight picture=0 bytes else BUTP2",
    "PEnd/T BEnd.top=16",
    "PEnd/L BEnd.left=464",
    "PEnd/MP1 BEnd.normal picture=0 bytes else BUTEND",
    "PEnd/MP2 BEnd.highlight picture=0 bytes else BUTEND2",
    "PItem/T BItem.top=16",
    "PItem/L BItem.left=464",
    "PItem/MP1 BItem.normal picture=0 bytes else BUTITEM",
    "PItem/MP2 BItem.highlight picture=0 bytes else BUTITEM2",
    "PUwaga/T BUwaga.top=305",
    "PUwaga/L BUwaga.left=25",
    "PUwaga/MP1 BUwaga.icon picture=0 bytes else BUTUWAGA",
    "PMove/S PMove.width=361",
    "PMove/W PMove.height=25",
    "PMove/T PMove.top=16",
    "PMove/L PMove.left=24",
    "L1/T s1.top=12",
    "L1/L s1.left=42",
    "L1/FColor s1.font colour=0x000000",
    "L1/FName s1.font name='Arial'",
    "L1/FSize s1.font size=8",
    "L2/T s2.top=42",
    "L2/L s2.left=42",
    "L2/FColor s2.font colour=0x000000",
    "L2/FName s2.font name='Arial'",
    "L2/FSize s2.font size=8",
    "L3/T s3.top=72",
    "L3/L s3.left=42",
    "L3/FColor s3.font colour=0x000000",
    "L3/FName s3.font name='Arial'",
    "L3/FSize s3.font size=8",
    "L4/T s4.top=102",
    "L4/L s4.left=42",
    "L4/FColor s4.font colour=0x000000",
    "L4/FName s4.font name='Arial'",
    "L4/FSize s4.font size=8",
    "LM/T LM.top=312",
    "LM/L LM.left=64",
    "LM/FColor LM.font colour=0x000000",
    "LM/FName LM.font name='Arial'",
    "LM/FSize LM.font size=8",
    "LB/S LP.width=97",
    "LB/W LP.height=249",
    "LB/T LP.top=48",
    "LB/L LP.left=504",
    "LB/Flat LP.flat=false",
    "LB/Color LP.colour=0xFFFFFF",
    "LB/FColor LP.font colour=0x000000",
    "LB/FName LP.font name='Arial'",
    "LB/FSize LP.font size=10",
};

TEST(SkinSchema, EmptySkinGivesEveryDefaultInApplyOrder) {
  // An empty model has no keys at all, so every setting must come from its default and none may be
  // marked present.
  const SkinReading reading = ReadSkin(SkinModel(""));
  EXPECT_FALSE(reading.failure.has_value());
  EXPECT_EQ(DescribeAll(reading), kEmptySkin);
  for (const Setting& s : reading.settings) {
    EXPECT_FALSE(s.present) << Describe(s);
  }
}

TEST(SkinSchema, ShapedWindowReadsMaskAndBackgroundInsteadOfSize) {
  const SkinReading reading =
      ReadSkin(SkinModel("[Skin]\nEn=1\nW=900\nH=700\n" + PictureLine("Maska", "mask_400x300.bmp") +
                         PictureLine("Skin", "background_200x150.jpg")));
  std::vector<std::string> head = DescribeAll(reading);
  // Only the first four settings are compared; the fourth shows the window part ends after the
  // background and PC1 follows straight on.
  head.resize(4);
  EXPECT_EQ(head,
            (std::vector<std::string>{
                "Skin/En Window.shaped=true",
                "Skin/Maska Window.mask=" +
                    std::to_string(testing::Fixture("mask_400x300.bmp").size()) + " bytes",
                "Skin/Skin Window.background=" +
                    std::to_string(testing::Fixture("background_200x150.jpg").size()) + " bytes",
                "PC1/S PC1.width=209",
            }));
  // The picture holds the bytes decoded from the hex text, equal to the fixture file.
  EXPECT_EQ(reading.settings[1].picture, testing::Fixture("mask_400x300.bmp"));
  // A shaped window reads no width setting at all, rather than one with a default value.
  EXPECT_EQ(reading.Find(Control::Window, Property::Width), nullptr);
}

// A number or flag key in one section, and where its value must land.
struct NumberCase {
  const char* name;
  const char* skin;
  Control control;
  Property property;
  int expected;
};

std::ostream& operator<<(std::ostream& os, const NumberCase& c) {
  return os << c.name;
}

// The same key means different things in different sections: W is height in PC1 but width in Skin,
// and S is width in PC1 and LB. Window sides are bounded to 8192, and a zero or negative side
// falls back to the design size of 623 by 364.
const NumberCase kNumberCases[] = {
    {"w_in_pc1_is_height", "[PC1]\nW=500\n", Control::ActionPanel, Property::Height, 500},
    {"w_in_pc1_leaves_width", "[PC1]\nW=500\n", Control::ActionPanel, Property::Width, 209},
    {"w_in_skin_is_width", "[Skin]\nW=500\n", Control::Window, Property::Width, 500},
    {"h_in_skin_is_height", "[Skin]\nH=400\n", Control::Window, Property::Height, 400},
    {"window_at_the_largest_screen_side", "[Skin]\nW=8192\n", Control::Window, Property::Width,
     8192},
    {"window_wider_than_screens_bounded", "[Skin]\nW=100000\n", Control::Window, Property::Width,
     8192},
    {"window_of_int_max_height_bounded", "[Skin]\nH=2147483647\n", Control::Window,
     Property::Height, 8192},
    {"zero_window_width_is_design_width", "[Skin]\nW=0\n", Control::Window, Property::Width, 623},
    {"negative_window_height_is_design_height", "[Skin]\nH=-364\n", Control::Window,
     Property::Height, 364},
    {"s_in_lb_is_width", "[LB]\nS=120\n", Control::Inventory, Property::Width, 120},
    {"hex_top", "[PC1]\nT=0x20\n", Control::ActionPanel, Property::Top, 32},
    {"dollar_hex_left", "[PC1]\nL=$20\n", Control::ActionPanel, Property::Left, 32},
    {"unparsable_top_default", "[PC1]\nT=abc\n", Control::ActionPanel, Property::Top, 144},
    {"empty_top_default", "[PC1]\nT=\n", Control::ActionPanel, Property::Top, 144},
    {"negative_left", "[OP1]\nL=-5\n", Control::NodeText, Property::Left, -5},
    {"section_case_ignored", "[pc1]\ns=77\n", Control::ActionPanel, Property::Width, 77},
    {"left_button_section_spelled_PL", "[PL]\nT=42\n", Control::Left, Property::Top, 42},
    {"rcolor_section_border", "[PRys]\nBorder=0\n", Control::PictureFrame, Property::Border, 0},
    {"label_font_size", "[L3]\nFSize=12\n", Control::ChoiceLabel3, Property::FontSize, 12},
    {"banner_position", "[LM]\nT=342\n", Control::BannerText, Property::Top, 342},
    {"warning_icon_left", "[PUwaga]\nL=48\n", Control::BannerIcon, Property::Left, 48},
    {"later_duplicate_section_wins", "[PMove]\nS=10\n[PMove]\nS=20\n", Control::DragStrip,
     Property::Width, 20},
};

class SkinNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SkinNumbers, LandsOnTheRightControl) {
  const NumberCase& c = GetParam();
  const SkinReading reading = ReadSkin(SkinModel(c.skin));
  // Find returns null when no setting exists for that control and property, which the assert turns
  // into a clear failure.
  const Setting* s = reading.Find(c.control, c.property);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->number, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, SkinNumbers, ::testing::ValuesIn(kNumberCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct FlatCase {
  const char* name;
  const char* value;  // nullptr: no Flat key
  bool flat;
};

std::ostream& operator<<(std::ostream& os, const FlatCase& c) {
  return os << c.name;
}

// Only text that parses as a non-zero integer is flat; words such as "yes" or "True" count as not
// flat, and so do an empty or missing key.
const FlatCase kFlatCases[] = {
    {"one_is_flat", "1", true},         {"minus_one_is_flat", "-1", true},
    {"two_is_flat", "2", true},         {"zero_keeps_border", "0", false},
    {"yes_keeps_border", "yes", false}, {"true_keeps_border", "True", false},
    {"empty_keeps_border", "", false},  {"missing_keeps_border", nullptr, false},
};

class SkinFlat : public ::testing::TestWithParam<FlatCase> {};

TEST_P(SkinFlat, OnlyNonZeroIntegersRemoveTheBorder) {
  const FlatCase& c = GetParam();
  const std::string value = c.value == nullptr ? "" : std::string("Flat=") + c.value + "\n";
  // Both sections that carry a Flat key are read, because each control reads the key for itself.
  for (const char* section : {"OP1", "LB"}) {
    const SkinReading reading = ReadSkin(SkinModel(std::string("[") + section + "]\n" + value));
    const Control control = std::string(section) == "OP1" ? Control::NodeText : Control::Inventory;
    const Setting* s = reading.Find(control, Property::Flat);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->flag, c.flat) << section;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SkinFlat, ::testing::ValuesIn(kFlatCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct ColourCase {
  const char* name;
  const char* text;
  Colour expected;
};

std::ostream& operator<<(std::ostream& os, const ColourCase& c) {
  return os << c.name;
}

// Names are looked up in any case; "$" hex and decimal are stored as 0xBBGGRR, so "$FF" and "255"
// are both red. System colours keep their top bit, and clNone gives its own special value.
const ColourCase kColourCases[] = {
    {"name", "clSkyBlue", 0xF0CAA6},
    {"name_in_lower_case", "clskyblue", 0xF0CAA6},
    {"name_in_upper_case", "CLSKYBLUE", 0xF0CAA6},
    {"dollar_hex_is_bgr_red", "$FF", 0x0000FF},
    {"long_dollar_hex", "$00E7E1D4", 0xE7E1D4},
    {"seven_digit_white", "$0FFFFFF", 0xFFFFFF},
    {"decimal", "255", 0x0000FF},
    {"system_colour_name", "clBtnFace", 0x8000000F},
    {"system_colour_number", "$80000005", 0x80000005},
    {"special_none", "clNone", 0x1FFFFFFF},
};

class SkinColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SkinColours, ConvertByTheColourRule) {
  const ColourCase& c = GetParam();
  const SkinReading reading = ReadSkin(SkinModel(std::string("[PC1]\nColor=") + c.text + "\n"));
  EXPECT_FALSE(reading.failure.has_value());
  const Setting* s = reading.Find(Control::ActionPanel, Property::FillColour);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->colour, c.expected);
  // A colour set in the skin is marked present, as opposed to the defaults of the empty skin.
  EXPECT_TRUE(s->present);
}

INSTANTIATE_TEST_SUITE_P(Rows, SkinColours, ::testing::ValuesIn(kColourCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A colour text that fails, and the last setting that must still come before it.
struct StopCase {
  const char* name;
  const char* skin;
  const char* section;
  const char* key;
  const char* message;
  const char* last_applied;
};

std::ostream& operator<<(std::ostream& os, const StopCase& c) {
  return os << c.name;
}

// The last applied setting is the one just before the failing key in apply order, so in PRys the
// frame colour RColor fails before PRys's own Color is read and the last setting is Border.
const StopCase kStopCases[] = {
    {"empty_colour", "[PC1]\nColor=\n", "PC1", "Color", "'' is not a valid integer value",
     "PC1/Border PC1.border=0"},
    {"unknown_name", "[PC1]\nColor=clSky\n", "PC1", "Color", "'clSky' is not a valid integer value",
     "PC1/Border PC1.border=0"},
    {"dollar_without_hex", "[PC1]\nColor=$GG\n", "PC1", "Color",
     "'$GG' is not a valid integer value", "PC1/Border PC1.border=0"},
    {"font_colour_after_background", "[OP1]\nColor=clRed\nFColor=black\n", "OP1", "FColor",
     "'black' is not a valid integer value", "OP1/Color Op1.colour=0x0000FF"},
    {"picture_colour_before_frame_colour", "[PRys]\nRColor=x\n", "PRys", "RColor",
     "'x' is not a valid integer value", "PRys/Border PRys.border=4"},
    {"last_section", "[LB]\nFColor=dark\n", "LB", "FColor", "'dark' is not a valid integer value",
     "LB/Color LP.colour=0xFFFFFF"},
};

class SkinColourStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(SkinColourStop, StopsAtThatKeyWithEarlierKeysKept) {
  const StopCase& c = GetParam();
  const SkinReading reading = ReadSkin(SkinModel(c.skin));
  ASSERT_TRUE(reading.failure.has_value());
  EXPECT_EQ(reading.failure->section, c.section);
  EXPECT_EQ(reading.failure->key, c.key);
  EXPECT_EQ(reading.failure->message, c.message);
  // Checked first because back() on an empty vector is undefined.
  ASSERT_FALSE(reading.settings.empty());
  EXPECT_EQ(Describe(reading.settings.back()), c.last_applied);
}

INSTANTIATE_TEST_SUITE_P(Rows, SkinColourStop, ::testing::ValuesIn(kStopCases),
                         [](const auto& row) { return std::string(row.param.name); });

// With only MP1 given, the highlight gets no bytes and keeps its built-in fallback name instead of
// copying the normal picture.
TEST(SkinSchema, ButtonWithOnlyNormalPictureFallsBackForHighlight) {
  const SkinReading reading =
      ReadSkin(SkinModel("[P2]\n" + PictureLine("MP1", "button_blue_30x20.jpg")));
  const Setting* normal = reading.Find(Control::Choice2, Property::NormalPicture);
  const Setting* highlight = reading.Find(Control::Choice2, Property::HighlightPicture);
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(normal->picture, testing::Fixture("button_blue_30x20.jpg"));
  EXPECT_TRUE(highlight->picture.empty());
  EXPECT_EQ(highlight->fallback, "BUT22");
}

// An empty font name is kept as given and marked present; it does not fall back to the default
// Arial.
TEST(SkinSchema, FontNamesPassUnchangedEvenWhenEmpty) {
  const SkinReading reading = ReadSkin(SkinModel("[OP1]\nFName=\n[L2]\nFName=Verdana\n"));
  EXPECT_EQ(reading.Find(Control::NodeText, Property::FontName)->text, "");
  EXPECT_TRUE(reading.Find(Control::NodeText, Property::FontName)->present);
  EXPECT_EQ(reading.Find(Control::ChoiceLabel2, Property::FontName)->text, "Verdana");
}

}  // namespace
}  // namespace tw::skin
