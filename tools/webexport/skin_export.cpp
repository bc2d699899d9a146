/*
 * Turns a skin archive into the JSON layout and the picture files that the web page draws the main
 * window from. ExportSkin first resolves the design layout against an empty skin. It then tries to
 * open the archive, extract its skin member and resolve again over that. Any tw::Error on the way
 * keeps the earlier layout and stores its message as the note. LayoutWriter then walks the window
 * and every control, building the JSON text by hand and adding picture bytes to the shared files
 * map. Finally the font families that the controls name are gathered, each once.
 */
#include "webexport/skin_export.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/error.h"
#include "engine/texts.h"
#include "formats/ini_file.h"
#include "formats/zip_reader.h"
#include "skin/window_layout.h"
#include "webexport/builtin_picture_files.h"
#include "webexport/json_text.h"
#include "webexport/png.h"

namespace tw::webexport {
namespace {

using skin::Control;

// Gives the name written as a control's "parent"; a value outside the listed cases falls back to
// "Window".
std::string_view ParentName(skin::Parent parent) {
  switch (parent) {
    case skin::Parent::Window:
      return "Window";
    case skin::Parent::ChoicesPage:
      return "ChoicesPage";
    case skin::Parent::DirectionsPage:
      return "DirectionsPage";
    case skin::Parent::EndPage:
      return "EndPage";
    case skin::Parent::ItemPage:
      return "ItemPage";
    case skin::Parent::PictureFrame:
      return "PictureFrame";
  }
  return "Window";
}

// Gives the name written as a control's "sizing"; a value outside the listed cases falls back to
// "given".
std::string_view SizingName(skin::Sizing sizing) {
  switch (sizing) {
    case skin::Sizing::Given:
      return "given";
    case skin::Sizing::FollowsPicture:
      return "picture";
    case skin::Sizing::FollowsText:
      return "text";
    case skin::Sizing::Fixed:
      return "fixed";
    case skin::Sizing::FillsFrame:
      return "frame";
  }
  return "given";
}

// A colour as CSS takes it; colours the platform decides (system colours, the default) are
// "default": the page's own.
std::string ColourJson(const skin::ResolvedColour& colour) {
  // Only Kind::Rgb carries components worth writing; every other kind becomes the JSON string
  // "default".
  if (colour.kind != skin::ResolvedColour::Kind::Rgb)
    return "\"default\"";
  char text[16];
  // Red 255, green 128, blue 0 gives "#ff8000" with its quotes, nine characters plus the
  // terminator, well within the buffer.
  std::snprintf(text, sizeof text, "\"#%02x%02x%02x\"", colour.red, colour.green, colour.blue);
  return text;
}

// Writes into the ExportedSkin it refers to and prefixes every file name with m_folder as it
// stands, so the folder must end in "/", as "skin/" does.
class LayoutWriter {
 public:
  LayoutWriter(ExportedSkin& out, std::string folder) : m_out(out), m_folder(std::move(folder)) {}

  // A picture: its file (the same bytes one file), or the built-in picture's name.
  std::string Picture(const skin::Picture& picture, const std::string& name) {
    // An empty picture is the JSON literal null rather than an object.
    if (picture.Empty())
      return "null";
    std::string json = "{\"width\":" + std::to_string(picture.width) +
                       ",\"height\":" + std::to_string(picture.height);
    // JPEG bytes are exported unchanged; otherwise the picture is built in, named under "builtin"
    // and also given a file when a PNG of it exists.
    if (!picture.jpeg.empty()) {
      json += ",\"file\":" + JsonString(FileFor(picture.jpeg, name + ".jpg"));
    } else {
      json += ",\"builtin\":" + JsonString(picture.builtin);
      const std::span<const std::uint8_t> drawn = BuiltinPicturePng(picture.builtin);
      if (!drawn.empty())
        json += ",\"file\":" + JsonString(FileFor({drawn.begin(), drawn.end()}, name + ".png"));
    }
    // Written only when true, so a missing key means false.
    if (picture.bottom_left_colour_transparent)
      json += ",\"cornerTransparent\":true";
    return json + "}";
  }

  // Compares the whole bytes against every file exported so far; on a match the earlier file's
  // name is returned. So a picture shared by two controls is one file, named after whichever was
  // written first.
  std::string FileFor(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    for (const auto& [existing, content] : m_out.files) {
      if (content == bytes)
        return existing;
    }
    const std::string file = m_folder + name;
    m_out.files.emplace(file, bytes);
    return file;
  }

  std::string Control(const skin::WindowLayout& layout, Control control) {
    const skin::ControlInfo& info = skin::InfoOf(control);
    const skin::ControlLayout& c = layout[control];
    // Optional properties follow the fixed ones only when the layout sets them, so the page must
    // treat a missing key as unset.
    std::string json = "{\"name\":" + JsonString(info.name) +
                       ",\"parent\":" + JsonString(ParentName(info.parent)) +
                       ",\"sizing\":" + JsonString(SizingName(info.sizing)) +
                       ",\"applied\":" + (c.applied ? "true" : "false") + ",\"rect\":[" +
                       std::to_string(c.rect.left) + "," + std::to_string(c.rect.top) + "," +
                       std::to_string(c.rect.width) + "," + std::to_string(c.rect.height) + "]";
    if (c.border)
      json += ",\"border\":" + std::to_string(*c.border);
    if (c.flat)
      json += std::string(",\"flat\":") + (*c.flat ? "true" : "false");
    if (c.fill)
      json += ",\"fill\":" + ColourJson(*c.fill);
    if (c.font_colour)
      json += ",\"fontColour\":" + ColourJson(*c.font_colour);
    // The player takes the family's bytes as Latin-1, as the original did.
    if (c.font_family)
      json += ",\"fontFamily\":" + JsonLatin1String(*c.font_family);
    if (c.font_size) {
      json += ",\"fontSize\":{\"points\":" + std::to_string(c.font_size->points) +
              ",\"pixels\":" + std::to_string(c.font_size->pixels) + "}";
    }
    // File names come from the control's name: the picture as the name plus ".jpg" or ".png", the
    // highlight with "-highlight" added.
    const std::string base(info.name);
    json += ",\"picture\":" + Picture(c.picture, base);
    json += ",\"highlight\":" + Picture(c.highlight, base + "-highlight");
    return json + "}";
  }

  std::string Window(const skin::WindowLayout& layout) {
    // The window's size is the rect of the Window control itself.
    const skin::Rect& rect = layout[Control::Window].rect;
    std::string json = "{\"shaped\":" + std::string(layout.shaped ? "true" : "false") +
                       ",\"width\":" + std::to_string(rect.width) +
                       ",\"height\":" + std::to_string(rect.height);
    // A mask is written only for a shaped window whose outline has a positive width and height. It
    // goes in directly, not through FileFor's sharing.
    if (layout.shaped && layout.shape.width > 0 && layout.shape.height > 0) {
      const std::string mask = m_folder + "mask.png";
      m_out.files.emplace(mask, EncodeShapeMask(layout.shape));
      json += ",\"mask\":" + JsonString(mask);
    }
    json += ",\"background\":" + Picture(layout.background, "background");
    // The icon of an item that has none, or whose icon cannot be shown.
    const std::span<const std::uint8_t> placeholder = BuiltinPicturePng("ITEM");
    if (!placeholder.empty()) {
      json += ",\"placeholder\":" +
              JsonString(FileFor({placeholder.begin(), placeholder.end()}, "placeholder.png"));
    }
    if (layout.failure)
      json += ",\"failure\":" + JsonString(layout.failure->message);
    json += ",\"controls\":[";
    // Controls are written in the order of their numbers, from 0 to kControlCount - 1, each index
    // cast back to Control.
    for (std::size_t i = 0; i < skin::kControlCount; ++i)
      json += (i == 0 ? "" : ",") + Control(layout, static_cast<skin::Control>(i));
    return json + "]}";
  }

 private:
  ExportedSkin& m_out;
  std::string m_folder;
};

}  // namespace

ExportedSkin ExportSkin(std::span<const std::uint8_t> archive, const std::string& folder) {
  ExportedSkin out;
  const formats::IniFile no_skin;
  // This fallback layout is kept when anything in the try block throws, so the export always has a
  // complete layout.
  skin::WindowLayout layout = skin::ResolveLayout(skin::DesignLayout(), no_skin);
  try {
    formats::ZipReader reader;
    reader.Open({archive.begin(), archive.end()});
    std::vector<std::uint8_t> skin_file;
    reader.ExtractMember(engine::texts::kSkinMember, skin_file);
    formats::IniFile skin;
    skin.SetText(skin_file);
    // The skin is resolved over the fallback, not over the bare design layout, matching the two
    // steps the player takes.
    layout = skin::ResolveLayout(layout, skin);
  } catch (const Error& e) {
    // Only tw::Error is caught; the message goes to the author through note, and the export goes
    // on.
    out.note = e.what();
  }
  // Runs after the try block, so it sees either the fully resolved layout or the fallback, never a
  // half-applied one.
  out.layout_json = LayoutWriter(out, folder).Window(layout);
  // Families are kept in first-seen order; std::find over the short list drops repeats.
  for (const skin::ControlLayout& control : layout.controls) {
    if (control.font_family && std::find(out.font_families.begin(), out.font_families.end(),
                                         *control.font_family) == out.font_families.end()) {
      out.font_families.push_back(*control.font_family);
    }
  }
  return out;
}

}  // namespace tw::webexport
