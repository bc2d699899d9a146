// Windows metafiles: an optional placeable header, the metafile header, then records of 16-bit
// words (size in words, function, parameters) up to the end record. Each record's parameters
// are checked against what its function reads: fixed fields, counted points, strings, palette
// entries, region scans and embedded bitmaps.
#include <cstdint>

#include "media/metafile_bytes.h"
#include "media/metafile_check.h"

namespace tw::media {
namespace {

using detail::DibColours;
using detail::MetafileBytes;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint64_t kPlaceableHeaderBytes = 22;
constexpr std::uint64_t kHeaderBytes = 18;
constexpr std::uint16_t kHeaderWords = 9;
constexpr std::uint64_t kRecordHeaderWords = 3;

// Flags of the extended text record that add a clipping or opaquing rectangle.
constexpr std::uint16_t kTextOpaque = 0x0002;
constexpr std::uint16_t kTextClipped = 0x0004;
// Colour usage of a bitmap record: its colour table holds palette indices.
constexpr std::uint16_t kPaletteColours = 1;
// Brush style whose bitmap is always in RGB colours.
constexpr std::uint16_t kPatternBrush = 3;

enum Function : std::uint16_t {
  kEof = 0x0000,
  kSetPaletteEntries = 0x0037,
  kCreatePalette = 0x00F7,
  kInvertRegion = 0x012A,
  kPaintRegion = 0x012B,
  kSelectClipRegion = 0x012C,
  kSelectObject = 0x012D,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kFillRegion = 0x0228,
  kSelectPalette = 0x0234,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kFrameRegion = 0x0429,
  kAnimatePalette = 0x0436,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kEscape = 0x0626,
  kCreateRegion = 0x06FF,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kSetDibToDevice = 0x0D33,
  kStretchDib = 0x0F43,
};

// Parameter words that a record of a fixed layout needs at the least; 0 for functions with no
// parameters or whose layout is checked on its own below.
std::uint64_t FixedParameterWords(std::uint16_t function) {
  switch (function) {
    case 0x0102:  // SETBKMODE
    case 0x0103:  // SETMAPMODE
    case 0x0104:  // SETROP2
    case 0x0106:  // SETPOLYFILLMODE
    case 0x0107:  // SETSTRETCHBLTMODE
    case 0x0108:  // SETTEXTCHAREXTRA
    case 0x0127:  // RESTOREDC
    case 0x012E:  // SETTEXTALIGN
    case 0x0139:  // RESIZEPALETTE
      return 1;
    case 0x0201:  // SETBKCOLOR
    case 0x0209:  // SETTEXTCOLOR
    case 0x020A:  // SETTEXTJUSTIFICATION
    case 0x020B:  // SETWINDOWORG
    case 0x020C:  // SETWINDOWEXT
    case 0x020D:  // SETVIEWPORTORG
    case 0x020E:  // SETVIEWPORTEXT
    case 0x020F:  // OFFSETWINDOWORG
    case 0x0211:  // OFFSETVIEWPORTORG
    case 0x0213:  // LINETO
    case 0x0214:  // MOVETO
    case 0x0220:  // OFFSETCLIPRGN
    case 0x0231:  // SETMAPPERFLAGS
      return 2;
    case 0x02FC:  // CREATEBRUSHINDIRECT
    case 0x0410:  // SCALEWINDOWEXT
    case 0x0412:  // SCALEVIEWPORTEXT
    case 0x0415:  // EXCLUDECLIPRECT
    case 0x0416:  // INTERSECTCLIPRECT
    case 0x0418:  // ELLIPSE
    case 0x0419:  // FLOODFILL
    case 0x041B:  // RECTANGLE
    case 0x041F:  // SETPIXEL
      return 4;
    case 0x02FA:  // CREATEPENINDIRECT
    case 0x0548:  // EXTFLOODFILL
      return 5;
    case 0x061C:  // ROUNDRECT
    case 0x061D:  // PATBLT
      return 6;
    case 0x0817:  // ARC
    case 0x081A:  // PIE
    case 0x0830:  // CHORD
    case 0x0922:  // BITBLT
      return 8;
    case 0x02FB:  // CREATEFONTINDIRECT: the face name after the nine words is optional
      return 9;
    case 0x0B23:  // STRETCHBLT
      return 10;
    default:
      return 0;
  }
}

// Checks one record's parameters (`words` of them in `params`). `objects` is the header's
// object count, which every object index must stay below.
class WmfRecordCheck {
 public:
  WmfRecordCheck(const MetafileBytes& params, std::uint64_t words, std::uint16_t objects)
      : m_params(params), m_words(words), m_objects(objects) {}

  bool Check(std::uint16_t function) const {
    if (m_words < FixedParameterWords(function))
      return false;
    switch (function) {
      case kSelectObject:
      case kDeleteObject:
      case kSelectPalette:
      case kSelectClipRegion:
      case kInvertRegion:
      case kPaintRegion:
        return ObjectIndices(1);
      case kFillRegion:
      case kFrameRegion:
        return ObjectIndices(2);
      case kPolygon:
      case kPolyline:
        return Points();
      case kPolyPolygon:
        return PolyPolygon();
      case kTextOut:
        return TextOut();
      case kExtTextOut:
        return ExtTextOut();
      case kSetPaletteEntries:
      case kCreatePalette:
      case kAnimatePalette:
        return Palette();
      case kEscape:
        return Words(2) && Words(2 + (m_params.U16(2) + std::uint64_t{1}) / 2);
      case kCreateRegion:
        return Region();
      case kDibCreatePatternBrush:
        return Words(2) &&
               Dib(2, m_params.U16(0) != kPatternBrush && m_params.U16(2) == kPaletteColours);
      case kDibBitBlt:
        // Nine words: the form without a bitmap (a reserved word stands in its place).
        return m_words == 9 || (Words(8) && Dib(8, false));
      case kDibStretchBlt:
        return m_words == 11 || (Words(10) && Dib(10, false));
      case kSetDibToDevice:
        return Words(9) && Dib(9, m_params.U16(0) == kPaletteColours);
      case kStretchDib:
        return Words(11) && Dib(11, m_params.U16(4) == kPaletteColours);
      default:
        return true;
    }
  }

 private:
  bool Words(std::uint64_t needed) const { return needed <= m_words; }

  bool ObjectIndices(std::uint64_t count) const {
    for (std::uint64_t i = 0; i < count; ++i) {
      if (!Words(i + 1) || m_params.U16(2 * i) >= m_objects)
        return false;
    }
    return true;
  }

  // A count of points, then that many (x, y) pairs.
  bool Points() const {
    const std::int16_t count = m_params.S16(0);
    return Words(1) && count >= 0 && Words(1 + 2 * static_cast<std::uint64_t>(count));
  }

  // A count of polygons, the point count of each, then all their points.
  bool PolyPolygon() const {
    if (!Words(1))
      return false;
    const std::uint64_t polygons = m_params.U16(0);
    if (!Words(1 + polygons))
      return false;
    std::uint64_t points = 0;
    for (std::uint64_t i = 0; i < polygons; ++i)
      points += m_params.U16(2 + 2 * i);
    return Words(1 + polygons + 2 * points);
  }

  // A byte count, the string padded to a word, then y and x.
  bool TextOut() const {
    const std::int16_t length = m_params.S16(0);
    return Words(1) && length >= 0 && Words(1 + (static_cast<std::uint64_t>(length) + 1) / 2 + 2);
  }

  // y, x, byte count, options, a rectangle when the options ask for one, then the string.
  bool ExtTextOut() const {
    if (!Words(4))
      return false;
    const std::int16_t length = m_params.S16(4);
    const std::uint16_t options = m_params.U16(6);
    const std::uint64_t rectangle = (options & (kTextOpaque | kTextClipped)) != 0 ? 4 : 0;
    return length >= 0 && Words(4 + rectangle + (static_cast<std::uint64_t>(length) + 1) / 2);
  }

  // A start index and a count, then that many four-byte entries.
  bool Palette() const { return Words(2) && Words(2 + std::uint64_t{2} * m_params.U16(2)); }

  // The region header (eleven words, the scan count in the sixth), then each scan: a count of
  // x values, top, bottom, the values, and the count again.
  bool Region() const {
    constexpr std::uint64_t kRegionHeaderWords = 11;
    if (!Words(kRegionHeaderWords))
      return false;
    const std::uint64_t scans = m_params.U16(10);
    std::uint64_t at = kRegionHeaderWords;
    for (std::uint64_t i = 0; i < scans; ++i) {
      if (!Words(at + 1))
        return false;
      at += 4u + m_params.U16(2 * at);
      if (!Words(at))
        return false;
    }
    return true;
  }

  // A packed bitmap from parameter word `first` to the end of the record.
  bool Dib(std::uint64_t first, bool palette_indices) const {
    const MetafileBytes block = m_params.Part(2 * first, 2 * (m_words - first));
    return !m_params.Overrun() &&
           detail::PackedDibIsWellFormed(
               block.Span(), palette_indices ? DibColours::PaletteIndices : DibColours::Rgb);
  }

  const MetafileBytes& m_params;
  std::uint64_t m_words;
  std::uint16_t m_objects;
};

}  // namespace

bool WmfIsWellFormed(std::span<const std::uint8_t> bytes) {
  const MetafileBytes file(bytes);
  std::uint64_t at = 0;
  if (file.U32(0) == kPlaceableKey) {
    // The units an inch divide the picture's bounds into its size.
    if (file.U16(14) == 0)
      return false;
    at = kPlaceableHeaderBytes;
  }
  const std::uint16_t type = file.U16(at);
  const std::uint16_t header_words = file.U16(at + 2);
  const std::uint16_t version = file.U16(at + 4);
  const std::uint16_t objects = file.U16(at + 10);
  const std::uint32_t largest_record_words = file.U32(at + 12);
  if (file.Overrun() || !file.Holds(at, kHeaderBytes) || (type != 1 && type != 2) ||
      header_words != kHeaderWords || (version != 0x0100 && version != 0x0300) ||
      largest_record_words < kRecordHeaderWords ||
      std::uint64_t{2} * largest_record_words > bytes.size()) {
    return false;
  }
  at += kHeaderBytes;

  while (file.Holds(at, 2 * kRecordHeaderWords)) {
    const std::uint64_t words = file.U32(at);
    const std::uint16_t function = file.U16(at + 4);
    if (words < kRecordHeaderWords || words > largest_record_words || !file.Holds(at, 2 * words))
      return false;
    if (function == kEof)
      return true;
    const std::uint64_t parameter_words = words - kRecordHeaderWords;
    const MetafileBytes params = file.Part(at + 2 * kRecordHeaderWords, 2 * parameter_words);
    if (!WmfRecordCheck(params, parameter_words, objects).Check(function) || params.Overrun())
      return false;
    at += 2 * words;
  }
  return false;  // no end record
}

}  // namespace tw::media
