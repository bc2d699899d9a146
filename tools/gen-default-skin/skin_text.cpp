/*
 * Composes the default skin file as text. A Writer accumulates sections and key=value lines in one
 * string with CR LF ends. SkinFileText drives it in a fixed sequence, using positions and colours
 * from layout.h and the picture bytes from SkinPictures. Pictures become upper-case hex, two
 * digits per byte. Finish must come last: it adds the closing blank line and moves the string out.
 */
#include "skin_text.h"

#include <string_view>

#include "layout.h"

namespace tw::tool::default_skin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFontName = "Verdana";
constexpr int kFontSize = 8;

class Writer {
 public:
  void Section(std::string_view name) {
    // No blank line is written before the first section, so the text starts with "[Skin]".
    if (!m_text.empty()) {
      m_text += kLineEnd;  // the blank line that ends the section before
    }
    m_text += "[";
    m_text += name;
    m_text += "]";
    m_text += kLineEnd;
  }
  void Key(std::string_view key, std::string_view value) {
    m_text += key;
    m_text += "=";
    m_text += value;
    m_text += kLineEnd;
  }
  void Key(std::string_view key, int value) { Key(key, std::to_string(value)); }
  // Each byte becomes two digits, high nibble first: 0x3A gives "3A", and an empty picture gives
  // an empty value.
  void Picture(std::string_view key, const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
      hex += kDigits[b >> 4];
      hex += kDigits[b & 0x0F];
    }
    Key(key, hex);
  }
  // Key S receives the width and W the height, followed by top and left.
  void Area(const QRect& r) {
    Key("S", r.width());
    Key("W", r.height());
    Key("T", r.top());
    Key("L", r.left());
  }
  void Font() {
    Key("FColor", "clBlack");
    Key("FName", kFontName);
    Key("FSize", kFontSize);
  }
  // The text is moved out, so the Writer holds no usable text afterwards and is used once.
  std::string Finish() {
    m_text += kLineEnd;
    return std::move(m_text);
  }

 private:
  std::string m_text;
};

}  // namespace

std::string SkinFileText(const SkinPictures& pictures) {
  Writer w;
  w.Section("Skin");
  w.Key("En", 1);
  w.Picture("Maska", pictures.mask);
  w.Picture("Skin", pictures.background);

  w.Section("PC1");
  w.Area(kPC1);
  w.Key("Border", 0);
  w.Key("Color", kPanelColourText);

  w.Section("OP1");
  w.Area(kOP1);
  w.Key("Flat", 1);
  w.Key("Color", kPanelColourText);
  w.Font();

  w.Section("PRys");
  w.Area(kPRys);
  w.Key("Border", 0);
  w.Key("RColor", kPanelColourText);
  w.Key("Color", "clSilver");

  for (const ButtonDesign& button : kButtons) {
    // at throws std::out_of_range when pictures.buttons lacks a section named in kButtons.
    const auto& [normal, highlighted] = pictures.buttons.at(std::string(button.section));
    w.Section(button.section);
    w.Key("T", button.top);
    w.Key("L", button.left);
    // Both keys are always written; highlight_first only puts MP2 ahead of MP1.
    if (button.highlight_first) {
      w.Picture("MP2", highlighted);
      w.Picture("MP1", normal);
    } else {
      w.Picture("MP1", normal);
      w.Picture("MP2", highlighted);
    }
  }

  w.Section("PUwaga");
  w.Key("T", kWarning.top());
  w.Key("L", kWarning.left());
  w.Picture("MP1", pictures.warning);

  w.Section("PMove");
  w.Area(kPMove);

  // Sections are named L1, L2 and so on, one per entry of kLabelTops, all sharing kLabelLeft.
  for (std::size_t i = 0; i < kLabelTops.size(); ++i) {
    w.Section("L" + std::to_string(i + 1));
    w.Key("T", kLabelTops[i]);
    w.Key("L", kLabelLeft);
    w.Font();
  }

  w.Section("LM");
  w.Key("T", kBannerTop);
  w.Key("L", kBannerLeft);
  w.Font();

  w.Section("LB");
  w.Area(kLB);
  w.Key("Flat", 1);
  w.Key("Color", kPanelColourText);
  w.Font();
  return w.Finish();
}

}  // namespace tw::tool::default_skin
