/*
 * Turns a skin reading into the main window's layout by folding its settings, in order, onto the
 * previous layout. ResolveLayout copies that layout, clears every control's applied mark, records
 * the reading's failure, and has a Folder apply each setting; fields no setting touches keep their
 * earlier values. Pictures are measured by the caller's PictureMeasure, or by ReadJpegSize when
 * that tests false. A failed button or icon picture falls back to its built-in picture, while a
 * failed background keeps the previous one. DesignLayout builds the starting layout from the
 * schema's defaults.
 */
#include "skin/window_layout.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "formats/ini_file.h"
#include "skin/builtin_picture_names.h"

namespace tw::skin {
namespace {

// Font sizes are points; a negative size is turned into a pixel height at the 96 dots per
// inch the layout assumes.
constexpr std::int64_t kLayoutDotsPerInch = 96;
constexpr std::int64_t kPointsPerInch = 72;

// Size 12 gives 12 and (1152 + 36) / 72 = 16 pixels, rounded to nearest. Size -12 gives 0 and 16.
// INT_MIN's magnitude 2147483648 fits in 64 bits, and its pixel count is clamped to INT_MAX.
FontSize FontSizeOf(std::int32_t size) {
  // Reckoned in 64 bits: a skin may give any int, down to one whose negation overflows.
  const std::int64_t magnitude = size < 0 ? -static_cast<std::int64_t>(size) : size;
  const std::int64_t pixels =
      (magnitude * kLayoutDotsPerInch + kPointsPerInch / 2) / kPointsPerInch;
  return FontSize{size > 0 ? size : 0, static_cast<int>(std::min<std::int64_t>(pixels, INT_MAX))};
}

// An empty or unknown name yields a default-constructed Picture with no built-in picture.
Picture BuiltinOrNothing(std::string_view name) {
  Picture picture;
  if (const std::optional<BuiltinPictureInfo> info = FindBuiltinPicture(name)) {
    picture.builtin = info->name;
    picture.width = info->width;
    picture.height = info->height;
    picture.bottom_left_colour_transparent = info->bottom_left_colour_transparent;
  }
  return picture;
}

// Folds a skin's settings, one after the other, into the layout.
class Folder {
 public:
  Folder(WindowLayout& layout, const PictureMeasure& measure)
      : m_layout(layout), m_measure(measure) {}

  // Marks the control applied even when the setting changes nothing, as with a failed background
  // or a font size of 0.
  void Apply(const Setting& s) {
    ControlLayout& control = m_layout[s.control];
    control.applied = true;
    switch (s.property) {
      case Property::Shaped:
        if (!s.flag) {
          Unshape();
        }
        return;
      case Property::Mask:
        ApplyMask(s.picture);
        return;
      case Property::Background:
        if (std::optional<Picture> picture = SkinPicture(s.picture)) {
          m_layout.background = std::move(*picture);
        }
        return;
      case Property::Width:
        // Side clamps to 0..kMaxControlSide. Only the picture frame's sizes move the pages.
        control.rect.width = Side(s.number);
        FitPicturePages(s.control);
        return;
      case Property::Height:
        control.rect.height = Side(s.number);
        FitPicturePages(s.control);
        return;
      case Property::Top:
        control.rect.top = Offset(s.number);
        return;
      case Property::Left:
        control.rect.left = Offset(s.number);
        return;
      case Property::Border:
        // No further than a position may be: the picture pages sit at the frame's border.
        control.border = std::clamp(s.number, 0, kMaxControlOffset);
        FitPicturePages(s.control);
        return;
      case Property::Flat:
        control.flat = s.flag;
        return;
      case Property::FillColour:
        control.fill = ResolvedColour::Of(s.colour);
        return;
      case Property::FontColour:
        control.font_colour = ResolvedColour::Of(s.colour);
        return;
      case Property::FontName:
        control.font_family = s.text;
        return;
      case Property::FontSize:
        // A size of 0 keeps whatever font size the control already had.
        if (s.number != 0) {
          control.font_size = FontSizeOf(s.number);
        }
        return;
      case Property::NormalPicture:
        // The button takes its picture's size. With no skin picture and no built-in one, that is a
        // default Picture's size.
        control.picture = PictureOrBuiltin(s);
        control.rect.width = control.picture.width;
        control.rect.height = control.picture.height;
        return;
      case Property::HighlightPicture:
        control.highlight = PictureOrBuiltin(s);
        return;
      case Property::IconPicture:
        control.picture = PictureOrBuiltin(s);
        return;
    }
  }

 private:
  // Positions may be negative, down to -kMaxControlOffset.
  static int Offset(std::int32_t value) {
    return std::clamp(value, -kMaxControlOffset, kMaxControlOffset);
  }
  static int Side(std::int32_t value) { return std::clamp(value, 0, kMaxControlSide); }

  void Unshape() {
    m_layout.shaped = false;
    m_layout.shape = WindowShape{};
  }

  // A mask that is a bitmap shapes the window and sizes it; any other keeps the size and
  // gives the window its title bar.
  void ApplyMask(const std::vector<std::uint8_t>& bytes) {
    // Bytes that do not read as a mask shape switch the shape off and leave the window's size as
    // it was.
    std::optional<WindowShape> shape = ReadMaskShape(bytes);
    if (!shape) {
      Unshape();
      return;
    }
    Rect& window = m_layout[Control::Window].rect;
    window.width = shape->width;
    window.height = shape->height;
    m_layout.shaped = true;
    m_layout.shape = std::move(*shape);
  }

  // The picture pages fill the picture frame inside its border.
  void FitPicturePages(Control changed) {
    // For example, a frame of 241 x 249 with border 4 gives pages at (4, 4), 233 x 241. A border
    // of 8 on a frame 10 wide gives a width of max(0, -6) = 0.
    if (changed != Control::PictureFrame) {
      return;
    }
    const ControlLayout& frame = m_layout[Control::PictureFrame];
    ControlLayout& pages = m_layout[Control::PicturePages];
    const int border = frame.border.value_or(0);
    pages.rect = Rect{border, border, std::max(0, frame.rect.width - 2 * border),
                      std::max(0, frame.rect.height - 2 * border)};
    pages.applied = true;
  }

  std::optional<Picture> SkinPicture(const std::vector<std::uint8_t>& bytes) const {
    // A size of nothing means the bytes are not a usable picture; callers then fall back or keep
    // the old picture.
    const std::optional<PictureSize> size = m_measure ? m_measure(bytes) : ReadJpegSize(bytes);
    if (!size) {
      return std::nullopt;
    }
    Picture picture;
    picture.jpeg = bytes;
    picture.width = size->width;
    picture.height = size->height;
    return picture;
  }

  Picture PictureOrBuiltin(const Setting& s) const {
    std::optional<Picture> picture = SkinPicture(s.picture);
    return picture ? std::move(*picture) : BuiltinOrNothing(s.fallback);
  }

  WindowLayout& m_layout;
  // A reference to the caller's measure, which must outlive the Folder; ResolveLayout's argument
  // does.
  const PictureMeasure& m_measure;
};

}  // namespace

// System and default colours leave red, green and blue at their defaults. Any other value is split
// into its low three bytes, so 0x1FFFFFFF gives 255, 255, 255.
ResolvedColour ResolvedColour::Of(Colour value) {
  ResolvedColour resolved;
  resolved.value = value;
  if (IsSystemColour(value)) {
    resolved.kind = Kind::System;
    resolved.system_index = SystemColourIndex(value);
  } else if (value == kClDefault) {
    resolved.kind = Kind::Default;
  } else {
    resolved.red = static_cast<std::uint8_t>(value & 0xFFu);
    resolved.green = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
    resolved.blue = static_cast<std::uint8_t>((value >> 16) & 0xFFu);
  }
  return resolved;
}

// Missing defaults become 0. The picture pages fill the whole frame at its origin, with no border
// taken off.
WindowLayout DesignLayout() {
  WindowLayout layout;
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ControlInfo& info = InfoOf(static_cast<Control>(i));
    ControlLayout& control = layout.controls[i];
    control.rect = Rect{info.defaults.left.value_or(0), info.defaults.top.value_or(0),
                        info.defaults.width.value_or(0), info.defaults.height.value_or(0)};
  }
  const Rect& frame = layout[Control::PictureFrame].rect;
  layout[Control::PicturePages].rect = Rect{0, 0, frame.width, frame.height};
  return layout;
}

WindowLayout ResolveLayout(const WindowLayout& previous, const SkinReading& reading,
                           const PictureMeasure& measure) {
  WindowLayout layout = previous;
  layout.failure = reading.failure;
  // Cleared so that `applied` tells which controls this skin touched, not an earlier one.
  for (ControlLayout& control : layout.controls) {
    control.applied = false;
  }
  Folder folder(layout, measure);
  for (const Setting& setting : reading.settings) {
    folder.Apply(setting);
  }
  return layout;
}

WindowLayout ResolveLayout(const WindowLayout& previous, const formats::IniFile& skin,
                           const PictureMeasure& measure) {
  return ResolveLayout(previous, ReadSkin(skin), measure);
}

}  // namespace tw::skin
