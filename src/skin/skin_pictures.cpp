#include "skin/skin_pictures.h"

#include <QPalette>
#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace tw::skin {
namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;

bool HasEndMarker(std::span<const std::uint8_t> bytes) {
  for (std::size_t i = bytes.size(); i >= 2; --i) {
    if (bytes[i - 2] == kMarker && bytes[i - 1] == kEndOfImage) {
      return true;
    }
  }
  return false;
}

QImage DecodeOnce(std::span<const std::uint8_t> bytes, const char* format) {
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), format)) {
    return QImage();
  }
  return image;
}

// Pictures decoded lately, by their bytes. Every load applies the skin it replaces once more
// before the new one, so a replay, or another game with the same skin, would otherwise decode
// every picture of the skin twice. A skin has about thirty pictures; a few skins' worth is kept.
class RecentPictures {
 public:
  QImage Decode(std::span<const std::uint8_t> bytes, const char* format) {
    const std::size_t hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    {
      std::lock_guard lock(m_mutex);
      for (const Entry& e : m_entries) {
        if (e.hash == hash && std::string_view(e.format) == format &&
            e.bytes.size() == bytes.size() &&
            std::equal(bytes.begin(), bytes.end(), e.bytes.begin())) {
          return e.image;  // shared, not copied, until someone paints on it
        }
      }
    }
    QImage image = DecodeOnce(bytes, format);
    std::lock_guard lock(m_mutex);
    if (m_entries.size() >= kMaxEntries) {
      m_entries.pop_front();
    }
    m_entries.push_back(
        Entry{hash, format, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), image});
    return image;
  }

 private:
  static constexpr std::size_t kMaxEntries = 128;
  struct Entry {
    std::size_t hash;
    const char* format;
    std::vector<std::uint8_t> bytes;
    QImage image;
  };
  std::mutex m_mutex;
  std::deque<Entry> m_entries;
};

QImage Decode(std::span<const std::uint8_t> bytes, const char* format) {
  static RecentPictures recent;
  return recent.Decode(bytes, format);
}

}  // namespace

QImage DecodeSkinJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != kMarker || bytes[1] != kStartOfImage ||
      !HasEndMarker(bytes)) {
    return QImage();
  }
  return Decode(bytes, "JPEG");
}

QImage DecodeSkinBmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
    return QImage();
  }
  return Decode(bytes, "BMP");
}

QColor ResolveColour(Colour colour, const QPalette& palette) {
  if (IsSystemColour(colour)) {
    using R = QPalette::ColorRole;
    struct Entry {
      QPalette::ColorGroup group;
      R role;
    };
    // Indexed by the platform's system colour index; entries of indices that name no colour
    // fall back to the button face.
    static constexpr Entry kRoles[] = {
        {QPalette::Active, R::Button},           // 0 scroll bar
        {QPalette::Active, R::Dark},             // 1 desktop
        {QPalette::Active, R::Highlight},        // 2 active caption
        {QPalette::Inactive, R::Mid},            // 3 inactive caption
        {QPalette::Active, R::Window},           // 4 menu
        {QPalette::Active, R::Base},             // 5 window
        {QPalette::Active, R::Shadow},           // 6 window frame
        {QPalette::Active, R::WindowText},       // 7 menu text
        {QPalette::Active, R::Text},             // 8 window text
        {QPalette::Active, R::HighlightedText},  // 9 caption text
        {QPalette::Active, R::Window},           // 10 active border
        {QPalette::Inactive, R::Window},         // 11 inactive border
        {QPalette::Active, R::Mid},              // 12 application work space
        {QPalette::Active, R::Highlight},        // 13 highlight
        {QPalette::Active, R::HighlightedText},  // 14 highlight text
        {QPalette::Active, R::Button},           // 15 button face
        {QPalette::Active, R::Dark},             // 16 button shadow
        {QPalette::Disabled, R::Text},           // 17 grey text
        {QPalette::Active, R::ButtonText},       // 18 button text
        {QPalette::Disabled, R::WindowText},     // 19 inactive caption text
        {QPalette::Active, R::Light},            // 20 button highlight
        {QPalette::Active, R::Shadow},           // 21 3D dark shadow
        {QPalette::Active, R::Midlight},         // 22 3D light
        {QPalette::Active, R::ToolTipText},      // 23 info text
        {QPalette::Active, R::ToolTipBase},      // 24 info background
        {QPalette::Active, R::Button},           // 25 (no colour)
        {QPalette::Active, R::Link},             // 26 hot light
        {QPalette::Active, R::Highlight},        // 27 gradient of the active caption
        {QPalette::Inactive, R::Mid},            // 28 gradient of the inactive caption
        {QPalette::Active, R::Highlight},        // 29 menu highlight
        {QPalette::Active, R::Window},           // 30 menu bar
    };
    const auto index = static_cast<std::size_t>(SystemColourIndex(colour));
    if (index >= std::size(kRoles)) {
      return QColor(0, 0, 0);
    }
    return palette.color(kRoles[index].group, kRoles[index].role);
  }
  if (colour == kClDefault) {
    return palette.color(QPalette::Base);
  }
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace tw::skin
