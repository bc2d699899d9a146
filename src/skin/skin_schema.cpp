/*
 * Holds the one table of the main window's controls and reads a skin's INI file into an ordered
 * list of settings. ReadSkin pairs a Reader with the output SkinReading, and ReadAll calls the
 * Reader section by section. Each Reader call appends exactly one Setting, records whether its key
 * exists, and then stores the value read or the default. A colour text that is neither a colour
 * name nor an integer records a ColourFailure and throws ColourStop, which ReadSkin catches, so
 * every setting read before it stays. InfoOf, ControlName and the loops in ReadAll all rely on the
 * row of each control sitting at the index of its enum value.
 */
#include "skin/skin_schema.h"

#include <array>

#include "formats/ini_file.h"

namespace tw::skin {
namespace {

using C = Control;
using P = Parent;
using Z = Sizing;

// The rows of the table, by kind of control.
constexpr ControlInfo Area(C control, std::string_view name, std::string_view widget,
                           std::string_view section, int left, int top, int width, int height) {
  // A control placed directly on the window and sized by its section's S and W keys. All four
  // defaults are set because Geometry dereferences each of them.
  return {control, name, widget, section, P::Window, Z::Given, {left, top, width, height}, {}, {}};
}
// Buttons get only left and top defaults, because their size comes from their picture. Calling
// Geometry on a button row would dereference an empty optional.
constexpr ControlInfo Button(C control, std::string_view name, std::string_view widget,
                             std::string_view section, P parent, int left, int top,
                             std::string_view builtin_normal, std::string_view builtin_highlight) {
  return {control,
          name,
          widget,
          section,
          parent,
          Z::FollowsPicture,
          {left, top, std::nullopt, std::nullopt},
          builtin_normal,
          builtin_highlight};
}
// Labels, like buttons, have only a position default and no pictures, since their size follows
// their text.
constexpr ControlInfo Label(C control, std::string_view name, std::string_view widget,
                            std::string_view section, P parent, int left, int top) {
  return {control,
          name,
          widget,
          section,
          parent,
          Z::FollowsText,
          {left, top, std::nullopt, std::nullopt},
          {},
          {}};
}

// Every control, in the enum's order (which is the order a skin is applied in).
constexpr std::array<ControlInfo, kControlCount> kControls{{
    {C::Window,
     "Window",
     "Window",
     "Skin",
     P::Window,
     Z::Given,
     {std::nullopt, std::nullopt, kDefaultWindowWidth, kDefaultWindowHeight},
     {},
     {}},
    Area(C::ActionPanel, "ActionPanel", "PC1", "PC1", 24, 144, 209, 153),
    Area(C::NodeText, "NodeText", "Op1", "OP1", 24, 49, 209, 88),
    Area(C::PictureFrame, "PictureFrame", "PRys", "PRys", 248, 48, 241, 249),
    {C::PicturePages, "PicturePages", "Rys", "", P::PictureFrame, Z::FillsFrame, {}, {}, {}},
    Button(C::CloseButton, "CloseButton", "BClose", "PClose", P::Window, 464, 16, "BUTC", "BUTC2"),
    Button(C::MinimiseButton, "MinimiseButton", "BMsk", "PMini", P::Window, 430, 16, "BUTM",
           "BUTM2"),
    Button(C::MenuButton, "MenuButton", "BMenu", "PMenu", P::Window, 396, 16, "BUTME", "BUTME2"),
    Button(C::Choice1, "Choice1", "b1", "P1", P::ChoicesPage, 464, 16, "BUT1", "BUT12"),
    Button(C::Choice2, "Choice2", "b2", "P2", P::ChoicesPage, 464, 16, "BUT2", "BUT22"),
    Button(C::Choice3, "Choice3", "b3", "P3", P::ChoicesPage, 464, 16, "BUT3", "BUT32"),
    Button(C::Choice4, "Choice4", "b4", "P4", P::ChoicesPage, 464, 16, "BUT4", "BUT42"),
    Button(C::Up, "Up", "BG", "PG", P::DirectionsPage, 464, 16, "BUTG", "BUTG2"),
    Button(C::Down, "Down", "BD", "PD", P::DirectionsPage, 464, 16, "BUTD", "BUTD2"),
    Button(C::Left, "Left", "BL", "Pl", P::DirectionsPage, 464, 16, "BUTL", "BUTL2"),
    Button(C::Right, "Right", "BP", "PP", P::DirectionsPage, 464, 16, "BUTP", "BUTP2"),
    Button(C::EndButton, "EndButton", "BEnd", "PEnd", P::EndPage, 464, 16, "BUTEND", "BUTEND2"),
    Button(C::ItemButton, "ItemButton", "BItem", "PItem", P::ItemPage, 464, 16, "BUTITEM",
           "BUTITEM2"),
    {C::BannerIcon,
     "BannerIcon",
     "BUwaga",
     "PUwaga",
     P::Window,
     Z::Fixed,
     {25, 305, 25, 25},
     "BUTUWAGA",
     {}},
    Area(C::DragStrip, "DragStrip", "PMove", "PMove", 24, 16, 361, 25),
    Label(C::ChoiceLabel1, "ChoiceLabel1", "s1", "L1", P::ChoicesPage, 42, 12),
    Label(C::ChoiceLabel2, "ChoiceLabel2", "s2", "L2", P::ChoicesPage, 42, 42),
    Label(C::ChoiceLabel3, "ChoiceLabel3", "s3", "L3", P::ChoicesPage, 42, 72),
    Label(C::ChoiceLabel4, "ChoiceLabel4", "s4", "L4", P::ChoicesPage, 42, 102),
    Label(C::BannerText, "BannerText", "LM", "LM", P::Window, 64, 312),
    Area(C::Inventory, "Inventory", "LP", "LB", 504, 48, 97, 249),
}};

// This runs at compile time. Swapping the Choice1 and Choice2 rows, for example, leaves
// kControls[8].control at Choice2 (value 9), so the build fails. With kControlCount rows, each of
// which must match its own index, every control appears exactly once.
constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    if (static_cast<std::size_t>(kControls[i].control) != i) {
      return false;
    }
  }
  return true;
}
static_assert(RowsInEnumOrder(), "kControls holds every control once, in the enum's order");

// The labels' font, and the text areas' fonts and colours, before a skin gives its own.
constexpr std::string_view kLabelFontColour = "clBlack";
// The default is an integer in hex after "$", not a colour name, so it goes through ColourKey's
// integer branch just as a skin's own text would.
constexpr std::string_view kTextFontColour = "$0000000";
constexpr std::string_view kFontName = "Arial";
constexpr int kLabelFontSize = 8;

// Thrown inside the reader when a colour text fails; ReadSkin turns it into the failure.
struct ColourStop {};

// The order in which ReadAll calls these methods is the order of the settings, and so the order
// they are applied in. The file and the output are held by reference and must outlive the Reader.
class Reader {
 public:
  explicit Reader(const formats::IniFile& skin, SkinReading& out) : m_skin(skin), m_out(out) {}

  // Returns the new setting so the caller can adjust its value, as ReadAll does for the window's W
  // and H. The reference is only good until the next Reader call, because emplace_back may
  // reallocate the vector.
  Setting& Number(std::string_view section, std::string_view key, Control control,
                  Property property, int default_value) {
    Setting& setting = Add(section, key, control, property);
    setting.number = m_skin.ReadInteger(section, key, default_value);
    return setting;
  }

  // Returns the flag itself so that ReadAll can branch on En.
  bool Flag(std::string_view section, std::string_view key, Control control, Property property,
            bool default_value) {
    Setting& setting = Add(section, key, control, property);
    setting.flag = m_skin.ReadBool(section, key, default_value);
    return setting.flag;
  }

  // A colour name is tried first, then an integer. The Setting is added only after one of them
  // succeeds, so a failing key leaves only the failure behind, never a half-filled setting.
  void ColourKey(std::string_view section, std::string_view key, Control control, Property property,
                 std::string_view default_text) {
    std::string text = m_skin.ReadString(section, key, default_text);
    Colour colour = 0;
    if (!TryColourFromName(text, colour)) {
      std::int32_t value = 0;
      if (!formats::ParseInteger(text, value)) {
        // The section and key are views into literals and table rows of this file, so they outlive
        // the reading.
        m_out.failure = ColourFailure{section, key, text, InvalidIntegerMessage(text)};
        throw ColourStop{};
      }
      // A negative integer wraps on the cast: -1 becomes 0xFFFFFFFF.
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
    // The picture stays as raw bytes; decoding and measuring happen later, when the layout is
    // resolved.
    m_skin.ReadBinaryStream(section, key, setting.picture, 0);
    // A view into the table's built-in names. It is empty for the window's mask and background,
    // which have no fallback.
    setting.fallback = fallback;
  }

  // S, W, T and L of an area.
  void Geometry(const ControlInfo& area) {
    // In an area's section, S is the width and W the height. The order written here is width,
    // height, top, left.
    Number(area.section, "S", area.control, Property::Width, *area.defaults.width);
    Number(area.section, "W", area.control, Property::Height, *area.defaults.height);
    Position(area);
  }

  // Top comes before left. Both defaults must be present in the row.
  void Position(const ControlInfo& info) {
    Number(info.section, "T", info.control, Property::Top, *info.defaults.top);
    Number(info.section, "L", info.control, Property::Left, *info.defaults.left);
  }

  // Colour, name and size, in that order. A rejected FColor stops reading before that control's
  // font name and size are read.
  void TextFont(std::string_view section, Control control, std::string_view colour,
                std::string_view name, int size) {
    ColourKey(section, "FColor", control, Property::FontColour, colour);
    Font(section, "FName", control, name);
    Number(section, "FSize", control, Property::FontSize, size);
  }

 private:
  // `present` reflects only whether the key exists. A key holding unparsable text is still
  // present, even though its number falls back to the default.
  Setting& Add(std::string_view section, std::string_view key, Control control, Property property) {
    Setting& setting = m_out.settings.emplace_back();
    setting.section = section;
    setting.key = key;
    setting.control = control;
    setting.property = property;
    setting.present = m_skin.ValueExists(section, key);
    return setting;
  }

  const formats::IniFile& m_skin;
  SkinReading& m_out;
};

// Each step below appends its settings in turn, and every later step depends on no colour failing
// before it.
void ReadAll(Reader& r) {
  // The window: shaped by its mask with a background, or a plain rectangle of W by H.
  if (r.Flag("Skin", "En", C::Window, Property::Shaped, false)) {
    // Mask and background are read only for a shaped window; its size then comes from the mask
    // rather than from W and H.
    r.Picture("Skin", "Maska", C::Window, Property::Mask);
    r.Picture("Skin", "Skin", C::Window, Property::Background);
  } else {
    // A window of 100000 pixels a side took gigabytes; one of 0 never showed.
    Setting& width = r.Number("Skin", "W", C::Window, Property::Width, kDefaultWindowWidth);
    // For example, W = 100000 gives 8192, while W = 0 or W = -5 gives the default 623.
    width.number = BoundedWindowSide(width.number, kDefaultWindowWidth);
    Setting& height = r.Number("Skin", "H", C::Window, Property::Height, kDefaultWindowHeight);
    height.number = BoundedWindowSide(height.number, kDefaultWindowHeight);
  }

  const ControlInfo& panel = InfoOf(C::ActionPanel);
  r.Geometry(panel);
  // The action panel's border defaults to 0 and the picture frame's to 4.
  r.Number(panel.section, "Border", C::ActionPanel, Property::Border, 0);
  r.ColourKey(panel.section, "Color", C::ActionPanel, Property::FillColour, "$00DFDFDF");

  const ControlInfo& text = InfoOf(C::NodeText);
  r.Geometry(text);
  r.Flag(text.section, "Flat", C::NodeText, Property::Flat, false);
  r.ColourKey(text.section, "Color", C::NodeText, Property::FillColour, "$0FFFFFF");
  r.TextFont(text.section, C::NodeText, kTextFontColour, kFontName, 8);

  const ControlInfo& frame = InfoOf(C::PictureFrame);
  r.Geometry(frame);
  r.Number(frame.section, "Border", C::PictureFrame, Property::Border, 4);
  // The picture pages have no section of their own, so their fill colour is read from the frame's
  // PRys section under RColor.
  r.ColourKey(frame.section, "RColor", C::PicturePages, Property::FillColour, "clGray");
  r.ColourKey(frame.section, "Color", C::PictureFrame, Property::FillColour, "clSilver");

  // This walks the thirteen rows from CloseButton (5) to ItemButton (17). An enumerator inserted
  // in that range would be read as a button.
  for (std::size_t i = static_cast<std::size_t>(C::CloseButton);
       i <= static_cast<std::size_t>(C::ItemButton); ++i) {
    const ControlInfo& button = kControls[i];
    r.Position(button);
    r.Picture(button.section, "MP1", button.control, Property::NormalPicture,
              button.builtin_normal);
    r.Picture(button.section, "MP2", button.control, Property::HighlightPicture,
              button.builtin_highlight);
  }

  const ControlInfo& icon = InfoOf(C::BannerIcon);
  r.Position(icon);
  // The banner icon reads only a normal picture: its size is fixed, so no keys size it.
  r.Picture(icon.section, "MP1", C::BannerIcon, Property::IconPicture, icon.builtin_normal);

  r.Geometry(InfoOf(C::DragStrip));

  // This covers the five rows from ChoiceLabel1 (20) to BannerText (24), which all share the label
  // font defaults.
  for (std::size_t i = static_cast<std::size_t>(C::ChoiceLabel1);
       i <= static_cast<std::size_t>(C::BannerText); ++i) {
    const ControlInfo& label = kControls[i];
    r.Position(label);
    r.TextFont(label.section, label.control, kLabelFontColour, kFontName, kLabelFontSize);
  }

  const ControlInfo& inventory = InfoOf(C::Inventory);
  r.Geometry(inventory);
  r.Flag(inventory.section, "Flat", C::Inventory, Property::Flat, false);
  r.ColourKey(inventory.section, "Color", C::Inventory, Property::FillColour, "$0FFFFFF");
  // The inventory's font defaults to size 10, where the node text's defaults to 8.
  r.TextFont(inventory.section, C::Inventory, kTextFontColour, kFontName, 10);
}

}  // namespace

// Searches from the back, so when a control and property are set twice, the later setting (the one
// applied last) is returned.
const Setting* SkinReading::Find(Control control, Property property) const {
  for (auto it = settings.rbegin(); it != settings.rend(); ++it) {
    if (it->control == control && it->property == property) {
      return &*it;
    }
  }
  return nullptr;
}

// The returned reading may end early. A caller must check `failure` to tell a complete skin from
// one cut short.
SkinReading ReadSkin(const formats::IniFile& skin) {
  SkinReading out;
  Reader reader(skin, out);
  try {
    ReadAll(reader);
  } catch (const ColourStop&) {
    // The failure is recorded; the settings read before it stand.
  }
  return out;
}

// Uses at(), so a value outside the table throws std::out_of_range, whereas ControlName returns
// "?" for the same input.
const ControlInfo& InfoOf(Control control) {
  return kControls.at(static_cast<std::size_t>(control));
}

std::string_view ControlName(Control control) {
  const auto index = static_cast<std::size_t>(control);
  return index < kControls.size() ? kControls[index].widget : "?";
}

// Every enumerator has a case; "?" is reached only for a value outside the enum, such as one cast
// from an integer.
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
