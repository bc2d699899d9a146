// The default skin archive the program carries (resources/zazud.ski): its skin file's form,
// its values, and pictures that fit the layout they are drawn for.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "formats/mem_ini_file.h"
#include "formats/string_list.h"
#include "formats/zip_reader.h"
#include "skin/skin_pictures.h"
#include "skin/skin_schema.h"

namespace tw::skin {
namespace {

std::vector<std::uint8_t> ReadArchive() {
  std::ifstream in(std::string(TW_SOURCE_DIR) + "/resources/zazud.ski", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DefaultSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    formats::TAbUnZipper zip;
    zip.Open(ReadArchive());
    std::vector<std::uint8_t> bytes;
    zip.ExtractMemberOrThrow("skin.ski", bytes);
    m_text.assign(bytes.begin(), bytes.end());
    formats::TStringList lines;
    lines.LoadFromStream(bytes);
    m_lines = lines.Lines;
    m_model.SetStrings(lines);
    m_reading = ReadSkin(m_model);
  }

  const Setting& Get(Control control, Property property) const {
    const Setting* s = m_reading.Find(control, property);
    EXPECT_NE(s, nullptr) << ControlName(control) << " " << PropertyName(property);
    static const Setting kNone;
    return s == nullptr ? kNone : *s;
  }

  QImage Jpeg(Control control, Property property) const {
    return DecodeSkinJpeg(Get(control, property).picture);
  }

  std::string m_text;
  std::vector<std::string> m_lines;
  formats::TMemIniFile m_model;
  SkinReading m_reading;
};

TEST_F(DefaultSkin, FileIsCrLfTextWithABlankLineAfterEverySection) {
  ASSERT_FALSE(m_text.empty());
  for (std::size_t i = 0; i < m_text.size(); ++i) {
    if (m_text[i] == '\n') {
      ASSERT_TRUE(i > 0 && m_text[i - 1] == '\r') << "lone LF at " << i;
    }
    if (m_text[i] == '\r') {
      ASSERT_TRUE(i + 1 < m_text.size() && m_text[i + 1] == '\n') << "lone CR at " << i;
    }
  }
  ASSERT_GE(m_text.size(), 4u);
  EXPECT_EQ(m_text.substr(m_text.size() - 4), "\r\n\r\n") << "blank line after the last section";

  std::vector<std::string> sections;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const std::string& line = m_lines[i];
    if (!line.empty() && line.front() == '[') {
      sections.push_back(line.substr(1, line.size() - 2));
      if (sections.size() > 1) {
        EXPECT_TRUE(m_lines[i - 1].empty()) << "no blank line before " << line;
      }
      continue;
    }
    if (line.empty()) {
      continue;
    }
    const auto eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line.substr(0, 40);
    EXPECT_EQ(line.find(' '), std::string::npos) << "blanks in " << line.substr(0, 40);
    const std::string key = line.substr(0, eq);
    if (key == "Maska" || key == "Skin" || key == "MP1" || key == "MP2") {
      EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF", eq + 1), std::string::npos)
          << key << " is not upper-case hex";
    }
  }
  EXPECT_EQ(sections,
            (std::vector<std::string>{"Skin", "PC1",  "OP1",   "PRys",   "PClose", "PMini", "PMenu",
                                      "P1",   "P2",   "P3",    "P4",     "PG",     "PD",    "PL",
                                      "PP",   "PEnd", "PItem", "PUwaga", "PMove",  "L1",    "L2",
                                      "L3",   "L4",   "LM",    "LB"}));
}

TEST_F(DefaultSkin, FourthChoiceListsItsHighlightFirst) {
  const auto p4 = m_text.find("[P4]\r\n");
  ASSERT_NE(p4, std::string::npos);
  EXPECT_LT(m_text.find("\r\nMP2=", p4), m_text.find("\r\nMP1=", p4));
}

TEST_F(DefaultSkin, ValuesOfTheLayout) {
  ASSERT_FALSE(m_reading.failure.has_value()) << m_reading.failure->message;
  EXPECT_TRUE(Get(Control::Window, Property::Shaped).flag);
  EXPECT_EQ(m_model.ValueExists("Skin", "W"), false);
  EXPECT_EQ(m_model.ValueExists("Skin", "H"), false);

  struct Expect {
    Control control;
    Property property;
    int value;
  };
  const Expect numbers[] = {
      {Control::PC1, Property::Width, 209},   {Control::PC1, Property::Height, 93},
      {Control::PC1, Property::Top, 217},     {Control::PC1, Property::Left, 38},
      {Control::PC1, Property::Border, 0},    {Control::Op1, Property::Width, 209},
      {Control::Op1, Property::Height, 113},  {Control::Op1, Property::Top, 73},
      {Control::Op1, Property::Left, 40},     {Control::Op1, Property::FontSize, 8},
      {Control::PRys, Property::Width, 241},  {Control::PRys, Property::Height, 249},
      {Control::PRys, Property::Top, 65},     {Control::PRys, Property::Left, 293},
      {Control::PRys, Property::Border, 0},   {Control::BClose, Property::Top, 30},
      {Control::BClose, Property::Left, 550}, {Control::BMsk, Property::Top, 6},
      {Control::BMsk, Property::Left, 499},   {Control::BMenu, Property::Top, 10},
      {Control::BMenu, Property::Left, 517},  {Control::b1, Property::Top, 1},
      {Control::b2, Property::Top, 23},       {Control::b3, Property::Top, 45},
      {Control::b4, Property::Top, 67},       {Control::b4, Property::Left, 5},
      {Control::BG, Property::Top, 7},        {Control::BG, Property::Left, 89},
      {Control::BD, Property::Top, 42},       {Control::BD, Property::Left, 89},
      {Control::BL, Property::Top, 42},       {Control::BL, Property::Left, 54},
      {Control::BP, Property::Top, 42},       {Control::BP, Property::Left, 124},
      {Control::BEnd, Property::Top, 34},     {Control::BEnd, Property::Left, 53},
      {Control::BItem, Property::Top, 34},    {Control::BItem, Property::Left, 53},
      {Control::BUwaga, Property::Top, 340},  {Control::BUwaga, Property::Left, 48},
      {Control::PMove, Property::Width, 456}, {Control::PMove, Property::Height, 25},
      {Control::PMove, Property::Top, 8},     {Control::PMove, Property::Left, 26},
      {Control::s1, Property::Top, 3},        {Control::s2, Property::Top, 26},
      {Control::s3, Property::Top, 48},       {Control::s4, Property::Top, 70},
      {Control::s4, Property::Left, 31},      {Control::LM, Property::Top, 342},
      {Control::LM, Property::Left, 92},      {Control::LP, Property::Width, 92},
      {Control::LP, Property::Height, 248},   {Control::LP, Property::Top, 86},
      {Control::LP, Property::Left, 580},     {Control::LP, Property::FontSize, 8},
  };
  for (const Expect& e : numbers) {
    EXPECT_EQ(Get(e.control, e.property).number, e.value)
        << ControlName(e.control) << " " << PropertyName(e.property);
  }
  EXPECT_TRUE(Get(Control::Op1, Property::Flat).flag);
  EXPECT_TRUE(Get(Control::LP, Property::Flat).flag);
  for (Control c : {Control::PC1, Control::Op1, Control::Rys, Control::LP}) {
    EXPECT_EQ(Get(c, Property::FillColour).colour, 0xE7E1D4u) << ControlName(c);
  }
  EXPECT_EQ(Get(Control::PRys, Property::FillColour).colour, 0xC0C0C0u);
  for (Control c : {Control::Op1, Control::s1, Control::s4, Control::LM, Control::LP}) {
    EXPECT_EQ(Get(c, Property::FontName).text, "Verdana") << ControlName(c);
    EXPECT_EQ(Get(c, Property::FontColour).colour, 0u) << ControlName(c);
  }
}

TEST_F(DefaultSkin, MaskIsAOneBitBitmapWithBlackCorner) {
  const auto& bytes = Get(Control::Window, Property::Mask).picture;
  ASSERT_EQ(bytes.size(), 33590u);
  EXPECT_EQ(bytes[28], 1) << "bits per pixel";
  const QImage mask = DecodeSkinBmp(bytes);
  ASSERT_EQ(mask.size(), QSize(685, 381));
  EXPECT_EQ(mask.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(mask.pixel(342, 200), qRgb(255, 255, 255));
}

bool Progressive(const std::vector<std::uint8_t>& jpeg) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC2) {
      return true;
    }
  }
  return false;
}

TEST_F(DefaultSkin, PicturesAreProgressiveJpegsOfTheirSizes) {
  EXPECT_TRUE(Progressive(Get(Control::Window, Property::Background).picture));
  EXPECT_EQ(Jpeg(Control::Window, Property::Background).size(), QSize(685, 381));

  const std::map<Control, QSize> sizes = {
      {Control::BClose, {20, 20}}, {Control::BMsk, {19, 18}}, {Control::BMenu, {34, 34}},
      {Control::b1, {18, 18}},     {Control::b2, {18, 18}},   {Control::b3, {18, 18}},
      {Control::b4, {18, 18}},     {Control::BG, {28, 28}},   {Control::BD, {28, 28}},
      {Control::BL, {28, 28}},     {Control::BP, {28, 28}},   {Control::BEnd, {100, 25}},
      {Control::BItem, {100, 25}},
  };
  for (const auto& [control, size] : sizes) {
    const Setting& normal = Get(control, Property::NormalPicture);
    const Setting& highlight = Get(control, Property::HighlightPicture);
    EXPECT_TRUE(Progressive(normal.picture)) << ControlName(control);
    EXPECT_TRUE(Progressive(highlight.picture)) << ControlName(control);
    EXPECT_EQ(DecodeSkinJpeg(normal.picture).size(), size) << ControlName(control);
    EXPECT_EQ(DecodeSkinJpeg(highlight.picture).size(), size) << ControlName(control);
    EXPECT_NE(normal.picture, highlight.picture) << ControlName(control) << " has no twin";
  }
  EXPECT_EQ(Jpeg(Control::BUwaga, Property::IconPicture).size(), QSize(21, 19));
  EXPECT_TRUE(Progressive(Get(Control::BUwaga, Property::IconPicture).picture));
}

// Every window-level control must sit wholly inside the window's outline, or the mask would
// cut it off.
TEST_F(DefaultSkin, ControlsLieInsideTheOutline) {
  const QImage mask = DecodeSkinBmp(Get(Control::Window, Property::Mask).picture);
  ASSERT_FALSE(mask.isNull());
  const auto area = [&](Control c) {
    return QRect(Get(c, Property::Left).number, Get(c, Property::Top).number,
                 Get(c, Property::Width).number, Get(c, Property::Height).number);
  };
  const auto button = [&](Control c) {
    const QImage picture = Jpeg(c, Property::NormalPicture);
    return QRect(QPoint(Get(c, Property::Left).number, Get(c, Property::Top).number),
                 picture.size());
  };
  const std::vector<std::pair<const char*, QRect>> rects = {
      {"PC1", area(Control::PC1)},       {"Op1", area(Control::Op1)},
      {"PRys", area(Control::PRys)},     {"PMove", area(Control::PMove)},
      {"LP", area(Control::LP)},         {"BClose", button(Control::BClose)},
      {"BMenu", button(Control::BMenu)}, {"BUwaga", QRect(48, 340, 21, 19)},
      {"LM", QRect(92, 342, 300, 13)},
  };
  for (const auto& [name, rect] : rects) {
    int outside = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        outside += mask.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
      }
    }
    EXPECT_EQ(outside, 0) << name;
  }
}

}  // namespace
}  // namespace tw::skin
