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

#include "formats/ini_file.h"
#include "formats/lines.h"
#include "formats/zip_reader.h"
#include "skin/skin_pictures.h"
#include "skin/skin_schema.h"

namespace tw::skin {
namespace {

std::vector<std::uint8_t> ReadArchive() {
  // TW_SOURCE_DIR comes from the build and names the source tree; a file that cannot be opened
  // gives an empty vector.
  std::ifstream in(std::string(TW_SOURCE_DIR) + "/resources/zazud.ski", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DefaultSkin : public ::testing::Test {
 protected:
  // Each test reads the archive, extracts skin.ski and keeps it three ways: the raw text for
  // byte-level checks, the split lines for layout checks, and the parsed model with ReadSkin's
  // result for values.
  void SetUp() override {
    formats::ZipReader zip;
    zip.Open(ReadArchive());
    std::vector<std::uint8_t> bytes;
    zip.ExtractMemberOrThrow("skin.ski", bytes);
    m_text.assign(bytes.begin(), bytes.end());
    formats::Lines lines;
    lines.SetText(bytes);
    m_lines = lines.items;
    m_model.SetLines(lines);
    m_reading = ReadSkin(m_model);
  }

  const Setting& Get(Control control, Property property) const {
    // A missing setting adds a test failure and returns a static empty Setting, so a test keeps
    // checking other values instead of dereferencing null.
    const Setting* s = m_reading.Find(control, property);
    EXPECT_NE(s, nullptr) << ControlName(control) << " " << PropertyName(property);
    static const Setting kNone;
    return s == nullptr ? kNone : *s;
  }

  QImage Jpeg(Control control, Property property) const {
    // Decodes the picture bytes of one setting; a missing setting decodes from an empty picture.
    return DecodeSkinJpeg(Get(control, property).picture);
  }

  std::string m_text;
  std::vector<std::string> m_lines;
  formats::IniFile m_model;
  SkinReading m_reading;
};

TEST_F(DefaultSkin, FileIsCrLfTextWithABlankLineAfterEverySection) {
  ASSERT_FALSE(m_text.empty());
  // Every LF must follow a CR and every CR must precede an LF, so the file holds only CR LF line
  // ends.
  for (std::size_t i = 0; i < m_text.size(); ++i) {
    if (m_text[i] == '\n') {
      ASSERT_TRUE(i > 0 && m_text[i - 1] == '\r') << "lone LF at " << i;
    }
    if (m_text[i] == '\r') {
      ASSERT_TRUE(i + 1 < m_text.size() && m_text[i + 1] == '\n') << "lone CR at " << i;
    }
  }
  ASSERT_GE(m_text.size(), 4u);
  // CR LF CR LF at the end is the last line's own end followed by one blank line.
  EXPECT_EQ(m_text.substr(m_text.size() - 4), "\r\n\r\n") << "blank line after the last section";

  std::vector<std::string> sections;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const std::string& line = m_lines[i];
    // A section name is the text between the line's first and last character. From the second
    // section on, the line just before it must be blank.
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
    // No key or value may contain a space.
    EXPECT_EQ(line.find(' '), std::string::npos) << "blanks in " << line.substr(0, 40);
    const std::string key = line.substr(0, eq);
    // These four keys must hold upper-case hex digits only, from the character after "=" to the
    // end of the line.
    if (key == "Maska" || key == "Skin" || key == "MP1" || key == "MP2") {
      EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF", eq + 1), std::string::npos)
          << key << " is not upper-case hex";
    }
  }
  // The exact sections, in exactly this order.
  EXPECT_EQ(sections,
            (std::vector<std::string>{"Skin", "PC1",  "OP1",   "PRys",   "PClose", "PMini", "PMenu",
                                      "P1",   "P2",   "P3",    "P4",     "PG",     "PD",    "PL",
                                      "PP",   "PEnd", "PItem", "PUwaga", "PMove",  "L1",    "L2",
                                      "L3",   "L4",   "LM",    "LB"}));
}

TEST_F(DefaultSkin, FourthChoiceListsItsHighlightFirst) {
  const auto p4 = m_text.find("[P4]\r\n");
  ASSERT_NE(p4, std::string::npos);
  // Both searches start at [P4]. A missing key yields npos, the largest value, so a missing MP2
  // fails the check while a missing MP1 lets it pass.
  EXPECT_LT(m_text.find("\r\nMP2=", p4), m_text.find("\r\nMP1=", p4));
}

TEST_F(DefaultSkin, ValuesOfTheLayout) {
  // The streamed message is evaluated only when the assertion fails, that is when failure holds a
  // value, so the dereference is reached only then.
  ASSERT_FALSE(m_reading.failure.has_value()) << m_reading.failure->message;
  EXPECT_TRUE(Get(Control::Window, Property::Shaped).flag);
  // The [Skin] section carries no W or H keys.
  EXPECT_EQ(m_model.ValueExists("Skin", "W"), false);
  EXPECT_EQ(m_model.ValueExists("Skin", "H"), false);

  struct Expect {
    Control control;
    Property property;
    int value;
  };
  // Expected numbers for each control and property, checked one by one below with the control and
  // property names in the failure message.
  const Expect numbers[] = {
      {Control::ActionPanel, Property::Width, 209},
      {Control::ActionPanel, Property::Height, 93},
      {Control::ActionPanel, Property::Top, 217},
      {Control::ActionPanel, Property::Left, 38},
      {Control::ActionPanel, Property::Border, 0},
      {Control::NodeText, Property::Width, 209},
      {Control::NodeText, Property::Height, 113},
      {Control::NodeText, Property::Top, 73},
      {Control::NodeText, Property::Left, 40},
      {Control::NodeText, Property::FontSize, 8},
      {Control::PictureFrame, Property::Width, 241},
      {Control::PictureFrame, Property::Height, 249},
      {Control::PictureFrame, Property::Top, 65},
      {Control::PictureFrame, Property::Left, 293},
      {Control::PictureFrame, Property::Border, 0},
      {Control::CloseButton, Property::Top, 30},
      {Control::CloseButton, Property::Left, 550},
      {Control::MinimiseButton, Property::Top, 6},
      {Control::MinimiseButton, Property::Left, 499},
      {Control::MenuButton, Property::Top, 10},
      {Control::MenuButton, Property::Left, 517},
      {Control::Choice1, Property::Top, 1},
      {Control::Choice2, Property::Top, 23},
      {Control::Choice3, Property::Top, 45},
      {Control::Choice4, Property::Top, 67},
      {Control::Choice4, Property::Left, 5},
      {Control::Up, Property::Top, 7},
      {Control::Up, Property::Left, 89},
      {Control::Down, Property::Top, 42},
      {Control::Down, Property::Left, 89},
      {Control::Left, Property::Top, 42},
      {Control::Left, Property::Left, 54},
      {Control::Right, Property::Top, 42},
      {Control::Right, Property::Left, 124},
      {Control::EndButton, Property::Top, 34},
      {Control::EndButton, Property::Left, 53},
      {Control::ItemButton, Property::Top, 34},
      {Control::ItemButton, Property::Left, 53},
      {Control::BannerIcon, Property::Top, 340},
      {Control::BannerIcon, Property::Left, 48},
      {Control::DragStrip, Property::Width, 456},
      {Control::DragStrip, Property::Height, 25},
      {Control::DragStrip, Property::Top, 8},
      {Control::DragStrip, Property::Left, 26},
      {Control::ChoiceLabel1, Property::Top, 3},
      {Control::ChoiceLabel2, Property::Top, 26},
      {Control::ChoiceLabel3, Property::Top, 48},
      {Control::ChoiceLabel4, Property::Top, 70},
      {Control::ChoiceLabel4, Property::Left, 31},
      {Control::BannerText, Property::Top, 342},
      {Control::BannerText, Property::Left, 92},
      {Control::Inventory, Property::Width, 92},
      {Control::Inventory, Property::Height, 248},
      {Control::Inventory, Property::Top, 86},
      {Control::Inventory, Property::Left, 580},
      {Control::Inventory, Property::FontSize, 8},
  };
  for (const Expect& e : numbers) {
    EXPECT_EQ(Get(e.control, e.property).number, e.value)
        << ControlName(e.control) << " " << PropertyName(e.property);
  }
  EXPECT_TRUE(Get(Control::NodeText, Property::Flat).flag);
  EXPECT_TRUE(Get(Control::Inventory, Property::Flat).flag);
  for (Control c :
       {Control::ActionPanel, Control::NodeText, Control::PicturePages, Control::Inventory}) {
    // Compared as whole numbers, so the value must match in every bit.
    EXPECT_EQ(Get(c, Property::FillColour).colour, 0xE7E1D4u) << ControlName(c);
  }
  EXPECT_EQ(Get(Control::PictureFrame, Property::FillColour).colour, 0xC0C0C0u);
  for (Control c : {Control::NodeText, Control::ChoiceLabel1, Control::ChoiceLabel4,
                    Control::BannerText, Control::Inventory}) {
    EXPECT_EQ(Get(c, Property::FontName).text, "Verdana") << ControlName(c);
    EXPECT_EQ(Get(c, Property::FontColour).colour, 0u) << ControlName(c);
  }
}

TEST_F(DefaultSkin, MaskIsAOneBitBitmapWithBlackCorner) {
  const auto& bytes = Get(Control::Window, Property::Mask).picture;
  // 33590 bytes is the whole 1-bit BMP file: rows of 685 pixels take 86 bytes, padded to 88, and
  // 88 × 381 = 33528. The headers and a two-entry palette add 62 bytes, giving 33590. Byte 28 is
  // the low byte of the bits-per-pixel field in the standard BMP header.
  ASSERT_EQ(bytes.size(), 33590u);
  EXPECT_EQ(bytes[28], 1) << "bits per pixel";
  const QImage mask = DecodeSkinBmp(bytes);
  ASSERT_EQ(mask.size(), QSize(685, 381));
  // Black marks the outside of the window's outline and white its inside: the corner is outside, a
  // point near the centre inside.
  EXPECT_EQ(mask.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(mask.pixel(342, 200), qRgb(255, 255, 255));
}

bool Progressive(const std::vector<std::uint8_t>& jpeg) {
  // Looks for the progressive start-of-frame marker FF C2 anywhere in the bytes, without walking
  // the JPEG segment structure.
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
      {Control::CloseButton, {20, 20}}, {Control::MinimiseButton, {19, 18}},
      {Control::MenuButton, {34, 34}},  {Control::Choice1, {18, 18}},
      {Control::Choice2, {18, 18}},     {Control::Choice3, {18, 18}},
      {Control::Choice4, {18, 18}},     {Control::Up, {28, 28}},
      {Control::Down, {28, 28}},        {Control::Left, {28, 28}},
      {Control::Right, {28, 28}},       {Control::EndButton, {100, 25}},
      {Control::ItemButton, {100, 25}},
  };
  // Normal and highlight pictures must both be progressive, both have the listed size, and differ
  // from each other.
  for (const auto& [control, size] : sizes) {
    const Setting& normal = Get(control, Property::NormalPicture);
    const Setting& highlight = Get(control, Property::HighlightPicture);
    EXPECT_TRUE(Progressive(normal.picture)) << ControlName(control);
    EXPECT_TRUE(Progressive(highlight.picture)) << ControlName(control);
    EXPECT_EQ(DecodeSkinJpeg(normal.picture).size(), size) << ControlName(control);
    EXPECT_EQ(DecodeSkinJpeg(highlight.picture).size(), size) << ControlName(control);
    EXPECT_NE(normal.picture, highlight.picture) << ControlName(control) << " has no twin";
  }
  // 21 × 19 is the same size used for the BUwaga rectangle at 48, 340 in the outline test below.
  EXPECT_EQ(Jpeg(Control::BannerIcon, Property::IconPicture).size(), QSize(21, 19));
  EXPECT_TRUE(Progressive(Get(Control::BannerIcon, Property::IconPicture).picture));
}

// Every window-level control must sit wholly inside the window's outline, or the mask would
// cut it off.
TEST_F(DefaultSkin, ControlsLieInsideTheOutline) {
  const QImage mask = DecodeSkinBmp(Get(Control::Window, Property::Mask).picture);
  ASSERT_FALSE(mask.isNull());
  // A rectangle from a control's Left, Top, Width and Height settings.
  const auto area = [&](Control c) {
    return QRect(Get(c, Property::Left).number, Get(c, Property::Top).number,
                 Get(c, Property::Width).number, Get(c, Property::Height).number);
  };
  // A button has no size settings, so its rectangle takes the size of its normal picture at its
  // Left and Top position.
  const auto button = [&](Control c) {
    const QImage picture = Jpeg(c, Property::NormalPicture);
    return QRect(QPoint(Get(c, Property::Left).number, Get(c, Property::Top).number),
                 picture.size());
  };
  const std::vector<std::pair<const char*, QRect>> rects = {
      {"PC1", area(Control::ActionPanel)},    {"Op1", area(Control::NodeText)},
      {"PRys", area(Control::PictureFrame)},  {"PMove", area(Control::DragStrip)},
      {"LP", area(Control::Inventory)},       {"BClose", button(Control::CloseButton)},
      {"BMenu", button(Control::MenuButton)}, {"BUwaga", QRect(48, 340, 21, 19)},
      {"LM", QRect(92, 342, 300, 13)},
  };
  for (const auto& [name, rect] : rects) {
    int outside = 0;
    // QRect's right() and bottom() are inclusive: for PC1, left 38 and width 209 give x from 38 to
    // 246.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        // Counts black mask pixels inside the rectangle; any such pixel means part of the control
        // lies outside the outline.
        outside += mask.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
      }
    }
    EXPECT_EQ(outside, 0) << name;
  }
}

}  // namespace
}  // namespace tw::skin
