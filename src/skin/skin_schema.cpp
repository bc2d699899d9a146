#include "skin/skin_schema.h"

#include <array>

#include "formats/mem_ini_file.h"

namespace tw::skin {
namespace {

// A laid-out area: its section, control and default geometry.
struct AreaDefaults {
  std::string_view section;
  Control control;
  int width;
  int height;
  int top;
  int left;
};

constexpr AreaDefaults kPC1{"PC1", Control::PC1, 209, 153, 144, 24};
constexpr AreaDefaults kOP1{"OP1", Control::Op1, 209, 88, 49, 24};
constexpr AreaDefaults kPRys{"PRys", Control::PRys, 241, 249, 48, 248};
constexpr AreaDefaults kPMove{"PMove", Control::PMove, 361, 25, 16, 24};
constexpr AreaDefaults kLB{"LB", Control::LP, 97, 249, 48, 504};
constexpr std::array<const AreaDefaults*, 5> kAreas{&kPC1, &kOP1, &kPRys, &kPMove, &kLB};

// An image button: its section, control, default position and built-in pictures.
struct ButtonDefaults {
  std::string_view section;
  Control control;
  int top;
  int left;
  std::string_view builtin_normal;
  std::string_view builtin_highlight;
};

constexpr std::array<ButtonDefaults, 13> kButtons{{
    {"PClose", Control::BClose, 16, 464, "BUTC", "BUTC2"},
    {"PMini", Control::BMsk, 16, 430, "BUTM", "BUTM2"},
    {"PMenu", Control::BMenu, 16, 396, "BUTME", "BUTME2"},
    {"P1", Control::b1, 16, 464, "BUT1", "BUT12"},
    {"P2", Control::b2, 16, 464, "BUT2", "BUT22"},
    {"P3", Control::b3, 16, 464, "BUT3", "BUT32"},
    {"P4", Control::b4, 16, 464, "BUT4", "BUT42"},
    {"PG", Control::BG, 16, 464, "BUTG", "BUTG2"},
    {"PD", Control::BD, 16, 464, "BUTD", "BUTD2"},
    {"Pl", Control::BL, 16, 464, "BUTL", "BUTL2"},
    {"PP", Control::BP, 16, 464, "BUTP", "BUTP2"},
    {"PEnd", Control::BEnd, 16, 464, "BUTEND", "BUTEND2"},
    {"PItem", Control::BItem, 16, 464, "BUTITEM", "BUTITEM2"},
}};

// A text label: its section, control and default position; all share the font defaults.
struct LabelDefaults {
  std::string_view section;
  Control control;
  int top;
  int left;
};

constexpr std::array<LabelDefaults, 5> kLabels{{
    {"L1", Control::s1, 12, 42},
    {"L2", Control::s2, 42, 42},
    {"L3", Control::s3, 72, 42},
    {"L4", Control::s4, 102, 42},
    {"LM", Control::LM, 312, 64},
}};

constexpr std::string_view kLabelFontColour = "clBlack";
constexpr std::string_view kLabelFontName = "Arial";
constexpr int kLabelFontSize = 8;

constexpr std::string_view kPUwaga = "PUwaga";
constexpr int kPUwagaTop = 305;
constexpr int kPUwagaLeft = 25;
constexpr std::string_view kBuiltinWarning = "BUTUWAGA";

struct ControlEntry {
  Control control;
  std::string_view name;
};

constexpr std::array<ControlEntry, kControlCount> kControlNames{{
    {Control::Window, "Window"}, {Control::PC1, "PC1"},     {Control::Op1, "Op1"},
    {Control::PRys, "PRys"},     {Control::Rys, "Rys"},     {Control::BClose, "BClose"},
    {Control::BMsk, "BMsk"},     {Control::BMenu, "BMenu"}, {Control::b1, "b1"},
    {Control::b2, "b2"},         {Control::b3, "b3"},       {Control::b4, "b4"},
    {Control::BG, "BG"},         {Control::BD, "BD"},       {Control::BL, "BL"},
    {Control::BP, "BP"},         {Control::BEnd, "BEnd"},   {Control::BItem, "BItem"},
    {Control::BUwaga, "BUwaga"}, {Control::PMove, "PMove"}, {Control::s1, "s1"},
    {Control::s2, "s2"},         {Control::s3, "s3"},       {Control::s4, "s4"},
    {Control::LM, "LM"},         {Control::LP, "LP"},
}};

constexpr bool NamesInEnumOrder() {
  for (std::size_t i = 0; i < kControlNames.size(); ++i) {
    if (static_cast<std::size_t>(kControlNames[i].control) != i) {
      return false;
    }
  }
  return true;
}
static_assert(NamesInEnumOrder(), "kControlNames names every control once, in the enum's order");

// Thrown inside the reader when a colour text fails; ReadSkin turns it into the failure.
struct ColourStop {};

class Reader {
 public:
  explicit Reader(const formats::TMemIniFile& skin, SkinReading& out) : m_skin(skin), m_out(out) {}

  Setting& Number(std::string_view section, std::string_view key, Control control,
                  Property property, int default_value) {
    Setting& setting = Add(section, key, control, property);
    setting.number = m_skin.ReadInteger(section, key, default_value);
    return setting;
  }

  bool Flag(std::string_view section, std::string_view key, Control control, Property property,
            bool default_value) {
    Setting& setting = Add(section, key, control, property);
    setting.flag = m_skin.ReadBool(section, key, default_value);
    return setting.flag;
  }

  void ColourKey(std::string_view section, std::string_view key, Control control, Property property,
                 std::string_view default_text) {
    std::string text = m_skin.ReadString(section, key, default_text);
    Colour colour = 0;
    if (!TryColourFromName(text, colour)) {
      std::int32_t value = 0;
      if (!formats::TryStrToInt(text, value)) {
        m_out.failure = ColourFailure{section, key, text, InvalidIntegerMessage(text)};
        throw ColourStop{};
      }
      colour = static_cast<Colour>(value);
    }
    Setting& setting = Add(section, key, control, property);
    setting.colour = colour;
    setting.text = std::move(text);
  }

  void Font(std::string_view section, std::string_view key, Control control,
            std::string_view default_name) {
    Setting& setting = Add(section, key, control, Property::FontName);
    setting.text = m_skin.ReadString(section, key, default_name);
  }

  void Picture(std::string_view section, std::string_view key, Control control, Property property,
               std::string_view fallback = {}) {
    Setting& setting = Add(section, key, control, property);
    m_skin.ReadBinaryStream(section, key, setting.picture, 0);
    setting.fallback = fallback;
  }

  void Geometry(const AreaDefaults& area) {
    Number(area.section, "S", area.control, Property::Width, area.width);
    Number(area.section, "W", area.control, Property::Height, area.height);
    Number(area.section, "T", area.control, Property::Top, area.top);
    Number(area.section, "L", area.control, Property::Left, area.left);
  }

  void Position(std::string_view section, Control control, int top, int left) {
    Number(section, "T", control, Property::Top, top);
    Number(section, "L", control, Property::Left, left);
  }

  void TextFont(std::string_view section, Control control, std::string_view colour,
                std::string_view name, int size) {
    ColourKey(section, "FColor", control, Property::FontColour, colour);
    Font(section, "FName", control, name);
    Number(section, "FSize", control, Property::FontSize, size);
  }

 private:
  Setting& Add(std::string_view section, std::string_view key, Control control, Property property) {
    Setting& setting = m_out.settings.emplace_back();
    setting.section = section;
    setting.key = key;
    setting.control = control;
    setting.property = property;
    setting.present = m_skin.ValueExists(section, key);
    return setting;
  }

  const formats::TMemIniFile& m_skin;
  SkinReading& m_out;
};

void ReadAll(Reader& r) {
  // The window: shaped by its mask with a background, or a plain rectangle of W by H.
  if (r.Flag("Skin", "En", Control::Window, Property::Shaped, false)) {
    r.Picture("Skin", "Maska", Control::Window, Property::Mask);
    r.Picture("Skin", "Skin", Control::Window, Property::Background);
  } else {
    // A window of 100000 pixels a side took gigabytes; one of 0 never showed.
    Setting& width = r.Number("Skin", "W", Control::Window, Property::Width, kDefaultWindowWidth);
    width.number = BoundedWindowSide(width.number, kDefaultWindowWidth);
    Setting& height =
        r.Number("Skin", "H", Control::Window, Property::Height, kDefaultWindowHeight);
    height.number = BoundedWindowSide(height.number, kDefaultWindowHeight);
  }

  r.Geometry(kPC1);
  r.Number(kPC1.section, "Border", Control::PC1, Property::Border, 0);
  r.ColourKey(kPC1.section, "Color", Control::PC1, Property::FillColour, "$00DFDFDF");

  r.Geometry(kOP1);
  r.Flag(kOP1.section, "Flat", Control::Op1, Property::Flat, false);
  r.ColourKey(kOP1.section, "Color", Control::Op1, Property::FillColour, "$0FFFFFF");
  r.TextFont(kOP1.section, Control::Op1, "$0000000", "Arial", 8);

  r.Geometry(kPRys);
  r.Number(kPRys.section, "Border", Control::PRys, Property::Border, 4);
  r.ColourKey(kPRys.section, "RColor", Control::Rys, Property::FillColour, "clGray");
  r.ColourKey(kPRys.section, "Color", Control::PRys, Property::FillColour, "clSilver");

  for (const ButtonDefaults& button : kButtons) {
    r.Position(button.section, button.control, button.top, button.left);
    r.Picture(button.section, "MP1", button.control, Property::NormalPicture,
              button.builtin_normal);
    r.Picture(button.section, "MP2", button.control, Property::HighlightPicture,
              button.builtin_highlight);
  }

  r.Position(kPUwaga, Control::BUwaga, kPUwagaTop, kPUwagaLeft);
  r.Picture(kPUwaga, "MP1", Control::BUwaga, Property::IconPicture, kBuiltinWarning);

  r.Geometry(kPMove);

  for (const LabelDefaults& label : kLabels) {
    r.Position(label.section, label.control, label.top, label.left);
    r.TextFont(label.section, label.control, kLabelFontColour, kLabelFontName, kLabelFontSize);
  }

  r.Geometry(kLB);
  r.Flag(kLB.section, "Flat", Control::LP, Property::Flat, false);
  r.ColourKey(kLB.section, "Color", Control::LP, Property::FillColour, "$0FFFFFF");
  r.TextFont(kLB.section, Control::LP, "$0000000", "Arial", 10);
}

}  // namespace

const Setting* SkinReading::Find(Control control, Property property) const {
  for (auto it = settings.rbegin(); it != settings.rend(); ++it) {
    if (it->control == control && it->property == property) {
      return &*it;
    }
  }
  return nullptr;
}

SkinReading ReadSkin(const formats::TMemIniFile& skin) {
  SkinReading out;
  Reader reader(skin, out);
  try {
    ReadAll(reader);
  } catch (const ColourStop&) {
    // The failure is recorded; the settings read before it stand.
  }
  return out;
}

DefaultGeometry DefaultGeometryOf(Control control) {
  if (control == Control::Window) {
    return {.width = kDefaultWindowWidth, .height = kDefaultWindowHeight};
  }
  if (control == Control::BUwaga) {
    return {.left = kPUwagaLeft, .top = kPUwagaTop};
  }
  for (const AreaDefaults* area : kAreas) {
    if (area->control == control) {
      return {.left = area->left, .top = area->top, .width = area->width, .height = area->height};
    }
  }
  for (const ButtonDefaults& button : kButtons) {
    if (button.control == control) {
      return {.left = button.left, .top = button.top};
    }
  }
  for (const LabelDefaults& label : kLabels) {
    if (label.control == control) {
      return {.left = label.left, .top = label.top};
    }
  }
  return {};
}

std::string_view ControlName(Control control) {
  const auto index = static_cast<std::size_t>(control);
  return index < kControlNames.size() ? kControlNames[index].name : "?";
}

std::string_view PropertyName(Property property) {
  switch (property) {
    case Property::Shaped:
      return "shaped";
    case Property::Mask:
      return "mask";
    case Property::Background:
      return "background";
    case Property::Width:
      return "width";
    case Property::Height:
      return "height";
    case Property::Top:
      return "top";
    case Property::Left:
      return "left";
    case Property::Border:
      return "border";
    case Property::Flat:
      return "flat";
    case Property::FillColour:
      return "colour";
    case Property::FontColour:
      return "font colour";
    case Property::FontName:
      return "font name";
    case Property::FontSize:
      return "font size";
    case Property::NormalPicture:
      return "normal picture";
    case Property::HighlightPicture:
      return "highlight picture";
    case Property::IconPicture:
      return "icon picture";
  }
  return "?";
}

}  // namespace tw::skin
