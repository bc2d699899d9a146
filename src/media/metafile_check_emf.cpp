// Enhanced metafiles: a header record (with an optional description and pixel format), then
// records of (type, size in bytes, payload) up to the end record. Each record is checked
// against what its type reads: fixed fields, counted points, strings at offsets, palettes,
// regions, gradients, object indices, embedded bitmaps and the EMF+ records inside comments.
#include <cstdint>

#include "media/metafile_bytes.h"
#include "media/metafile_check.h"

namespace tw::media {
namespace {

using detail::DibColours;
using detail::MetafileBytes;

constexpr std::uint64_t kRecordHeaderBytes = 8;
constexpr std::uint64_t kHeaderMinimumBytes = 88;
constexpr std::uint32_t kSignature = 0x464D4520;          // " EMF"
constexpr std::uint32_t kEmfPlusIdentifier = 0x2B464D45;  // "EMF+"
constexpr std::uint32_t kStockObject = 0x80000000;
constexpr std::uint32_t kPaletteColours = 1;

// Text options: no rectangle in the record; 8-bit characters in a small text record; a y
// advance after each x advance.
constexpr std::uint32_t kTextNoRectangle = 0x0100;
constexpr std::uint32_t kTextSmallCharacters = 0x0200;
constexpr std::uint32_t kTextPdy = 0x2000;
constexpr std::uint32_t kGradientTriangles = 2;

enum Type : std::uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolyLineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kEof = 14,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kSelectPalette = 48,
  kCreatePalette = 49,
  kSetPaletteEntries = 50,
  kResizePalette = 51,
  kPolyDraw = 56,
  kGdiComment = 70,
  kFillRgn = 71,
  kFrameRgn = 72,
  kInvertRgn = 73,
  kPaintRgn = 74,
  kExtSelectClipRgn = 75,
  kBitBlt = 76,
  kStretchBlt = 77,
  kMaskBlt = 78,
  kPlgBlt = 79,
  kSetDiBitsToDevice = 80,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolyLineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kPolyDraw16 = 92,
  kCreateMonoBrush = 93,
  kCreateDibPatternBrushPt = 94,
  kExtCreatePen = 95,
  kPolyTextOutA = 96,
  kPolyTextOutW = 97,
  kCreateColorSpace = 99,
  kSmallTextOut = 108,
  kSetIcmProfileA = 112,
  kSetIcmProfileW = 113,
  kAlphaBlend = 114,
  kTransparentBlt = 116,
  kGradientFill = 118,
  kSetLinkedUfis = 119,
  kColorMatchToTargetW = 121,
  kCreateColorSpaceW = 122,
};

// Bytes (record header included) that a record of a fixed layout needs at the least; the
// record header alone for types whose layout is checked on its own below or that have none.
std::uint64_t FixedRecordBytes(std::uint32_t type) {
  switch (type) {
    case 9:    // SETWINDOWEXTEX
    case 10:   // SETWINDOWORGEX
    case 11:   // SETVIEWPORTEXTEX
    case 12:   // SETVIEWPORTORGEX
    case 13:   // SETBRUSHORGEX
    case 26:   // OFFSETCLIPRGN
    case 27:   // MOVETOEX
    case 51:   // RESIZEPALETTE
    case 54:   // LINETO
    case 120:  // SETTEXTJUSTIFICATION
      return 16;
    case 16:   // SETMAPPERFLAGS
    case 17:   // SETMAPMODE
    case 18:   // SETBKMODE
    case 19:   // SETPOLYFILLMODE
    case 20:   // SETROP2
    case 21:   // SETSTRETCHBLTMODE
    case 22:   // SETTEXTALIGN
    case 24:   // SETTEXTCOLOR
    case 25:   // SETBKCOLOR
    case 34:   // RESTOREDC
    case 37:   // SELECTOBJECT
    case 40:   // DELETEOBJECT
    case 48:   // SELECTPALETTE
    case 57:   // SETARCDIRECTION
    case 58:   // SETMITERLIMIT
    case 67:   // SELECTCLIPPATH
    case 98:   // SETICMMODE
    case 100:  // SETCOLORSPACE
    case 101:  // DELETECOLORSPACE
    case 115:  // SETLAYOUT
      return 12;
    case 14:  // EOF
    case 15:  // SETPIXELV
      return 20;
    case 29:   // EXCLUDECLIPRECT
    case 30:   // INTERSECTCLIPRECT
    case 31:   // SCALEVIEWPORTEXTEX
    case 32:   // SCALEWINDOWEXTEX
    case 39:   // CREATEBRUSHINDIRECT
    case 42:   // ELLIPSE
    case 43:   // RECTANGLE
    case 53:   // EXTFLOODFILL
    case 62:   // FILLPATH
    case 63:   // STROKEANDFILLPATH
    case 64:   // STROKEPATH
    case 111:  // COLORCORRECTPALETTE
      return 24;
    case 38:  // CREATEPEN
    case 41:  // ANGLEARC
      return 28;
    case 23:  // SETCOLORADJUSTMENT
    case 35:  // SETWORLDTRANSFORM
    case 44:  // ROUNDRECT
      return 32;
    case 36:  // MODIFYWORLDTRANSFORM
      return 36;
    case 45:  // ARC
    case 46:  // CHORD
    case 47:  // PIE
    case 55:  // ARCTO
      return 40;
    case 104:  // PIXELFORMAT
      return 48;
    case kExtCreateFontIndirectW:  // index and the LOGFONTW the library reads whole
      return 104;
    case kCreateColorSpace:
      return 340;
    default:
      return kRecordHeaderBytes;
  }
}

// Checks one record (`record` holds all of it, header included).
class EmfRecordCheck {
 public:
  EmfRecordCheck(const MetafileBytes& record, std::uint32_t handles)
      : m_record(record), m_size(record.Size()), m_handles(handles) {}

  bool Check(std::uint32_t type) const {
    if (m_size < FixedRecordBytes(type))
      return false;
    if (type >= kPolyBezier && type <= kPolyLineTo)
      return Bytes(28) && Bytes(28 + std::uint64_t{8} * m_record.U32(24));
    if (type >= kPolyBezier16 && type <= kPolyLineTo16)
      return Bytes(28) && Bytes(28 + std::uint64_t{4} * m_record.U32(24));
    switch (type) {
      case kPolyPolyline:
      case kPolyPolygon:
        return PolyPoly(8);
      case kPolyPolyline16:
      case kPolyPolygon16:
        return PolyPoly(4);
      case kPolyDraw:
        return Bytes(28) && Bytes(28 + std::uint64_t{9} * m_record.U32(24));
      case kPolyDraw16:
        return Bytes(28) && Bytes(28 + std::uint64_t{5} * m_record.U32(24));
      case kEof:
        return Block(m_record.U32(12), std::uint64_t{4} * m_record.U32(8));
      case kSelectObject:
      case kDeleteObject:
      case kSelectPalette:
        return Object(8, true);
      case kCreatePen:
      case kCreateBrushIndirect:
      case kCreatePalette:
      case kSetPaletteEntries:
      case kResizePalette:
      case kExtCreateFontIndirectW:
        return Object(8, false) && Palette(type);
      case kGdiComment:
        return Comment();
      case kFillRgn:
        return Bytes(32) && Object(28, false) && Region(32, m_record.U32(24));
      case kFrameRgn:
        return Bytes(40) && Object(28, false) && Region(40, m_record.U32(24));
      case kInvertRgn:
      case kPaintRgn:
        return Bytes(28) && Region(28, m_record.U32(24));
      case kExtSelectClipRgn:
        return Bytes(16) && Region(16, m_record.U32(8));
      case kBitBlt:
        return Bytes(100) && Bitmap(80, 84);
      case kStretchBlt:
      case kAlphaBlend:
      case kTransparentBlt:
        return Bytes(108) && Bitmap(80, 84);
      case kMaskBlt:
        return Bytes(128) && Bitmap(80, 84) && Bitmap(108, 112);
      case kPlgBlt:
        return Bytes(140) && Bitmap(92, 96) && Bitmap(120, 124);
      case kSetDiBitsToDevice:
        return Bytes(76) && Bitmap(64, 48);
      case kStretchDiBits:
        return Bytes(80) && Bitmap(64, 48);
      case kCreateMonoBrush:
      case kCreateDibPatternBrushPt:
        return Bytes(32) && Object(8, false) && Bitmap(12, 16);
      case kExtCreatePen:
        return Bytes(52) && Object(8, false) && Bytes(52 + std::uint64_t{4} * m_record.U32(48)) &&
               Bitmap(0, 12);
      case kExtTextOutA:
      case kExtTextOutW:
        return Text(36, type == kExtTextOutW ? 2 : 1);
      case kPolyTextOutA:
      case kPolyTextOutW:
        return PolyText(type == kPolyTextOutW ? 2 : 1);
      case kSmallTextOut:
        return SmallText();
      case kSetIcmProfileA:
      case kSetIcmProfileW:
        return Bytes(20) &&
               Bytes(20 + static_cast<std::uint64_t>(m_record.U32(12)) + m_record.U32(16));
      case kColorMatchToTargetW:
        return Bytes(24) &&
               Bytes(24 + static_cast<std::uint64_t>(m_record.U32(16)) + m_record.U32(20));
      case kCreateColorSpaceW:
        return Bytes(608) && Bytes(608 + static_cast<std::uint64_t>(m_record.U32(604)));
      case kGradientFill:
        return Gradient();
      case kSetLinkedUfis:
        return Bytes(12) && Bytes(12 + std::uint64_t{8} * m_record.U32(8));
      default:
        return true;
    }
  }

 private:
  bool Bytes(std::uint64_t needed) const { return needed <= m_size; }

  // `count` bytes at `offset` lie inside the record (nothing to check when count is 0).
  bool Block(std::uint64_t offset, std::uint64_t count) const {
    return count == 0 || (offset <= m_size && count <= m_size - offset);
  }

  // The object index at `offset` names a slot of the object table (or, where allowed, a stock
  // object).
  bool Object(std::uint64_t offset, bool stock_allowed) const {
    const std::uint32_t index = m_record.U32(offset);
    if (stock_allowed && (index & kStockObject) != 0)
      return true;
    return index <= m_handles;
  }

  // The palette records carry counted entries.
  bool Palette(std::uint32_t type) const {
    if (type == kCreatePalette)
      return Bytes(16) && Bytes(16 + std::uint64_t{4} * m_record.U16(14));
    if (type == kSetPaletteEntries)
      return Bytes(20) && Bytes(20 + std::uint64_t{4} * m_record.U32(16));
    return true;
  }

  // Bounds, polygon count, point count, each polygon's count, then the points; the counts of
  // the polygons must not ask for more points than there are.
  bool PolyPoly(std::uint64_t point_bytes) const {
    if (!Bytes(32))
      return false;
    const std::uint64_t polygons = m_record.U32(24);
    const std::uint64_t points = m_record.U32(28);
    if (!Bytes(32 + 4 * polygons + point_bytes * points))
      return false;
    std::uint64_t counted = 0;
    for (std::uint64_t i = 0; i < polygons; ++i)
      counted += m_record.U32(32 + 4 * i);
    return counted <= points;
  }

  // A region: 32 bytes of header (its own size, type, rectangle count, ...), then the
  // rectangles, all inside the `size` bytes at `offset`.
  bool Region(std::uint64_t offset, std::uint64_t size) const {
    if (size == 0)
      return true;
    if (!Block(offset, size) || size < 32 || m_record.U32(offset) != 32)
      return false;
    return 32 + std::uint64_t{16} * m_record.U32(offset + 8) <= size;
  }

  // A bitmap given by (offset, size) pairs for its header and its bits at `offsets`, in the
  // colours that the usage field at `usage` names; no bitmap when the header's size is 0.
  bool Bitmap(std::uint64_t usage, std::uint64_t offsets) const {
    const std::uint32_t info_offset = m_record.U32(offsets);
    const std::uint32_t info_size = m_record.U32(offsets + 4);
    const std::uint32_t bits_offset = m_record.U32(offsets + 8);
    const std::uint32_t bits_size = m_record.U32(offsets + 12);
    if (info_size == 0)
      return true;
    if (!Block(info_offset, info_size) || !Block(bits_offset, bits_size))
      return false;
    const DibColours colours = usage != 0 && m_record.U32(usage) == kPaletteColours
                                   ? DibColours::PaletteIndices
                                   : DibColours::Rgb;
    const std::span<const std::uint8_t> all = m_record.Span();
    return detail::DibIsWellFormed(all.subspan(info_offset, info_size),
                                   all.subspan(bits_offset, bits_size), colours);
  }

  // A text block at `at`: reference point, character count, string offset, options, the
  // rectangle unless the options leave it out, advances offset; the block, the string and the
  // advances lie inside the record.
  bool Text(std::uint64_t at, std::uint64_t character_bytes) const {
    const std::uint32_t options = m_record.U32(at + 16);
    const std::uint64_t advances_at = at + ((options & kTextNoRectangle) != 0 ? 20 : 36);
    if (!Bytes(advances_at + 4))
      return false;
    const std::uint64_t characters = m_record.U32(at + 8);
    const std::uint32_t string_offset = m_record.U32(at + 12);
    const std::uint32_t advances_offset = m_record.U32(advances_at);
    const std::uint64_t advance_bytes = (options & kTextPdy) != 0 ? 8 : 4;
    if (!Block(string_offset, characters * character_bytes))
      return false;
    return advances_offset == 0 || Block(advances_offset, characters * advance_bytes);
  }

  bool PolyText(std::uint64_t character_bytes) const {
    if (!Bytes(40))
      return false;
    const std::uint64_t strings = m_record.U32(36);
    if (!Bytes(40 + 40 * strings))
      return false;
    for (std::uint64_t i = 0; i < strings; ++i) {
      if (!Text(40 + 40 * i, character_bytes))
        return false;
    }
    return true;
  }

  // Position, count, options, mode and scales, the rectangle unless the options leave it out,
  // then the characters, 8 or 16 bits each.
  bool SmallText() const {
    if (!Bytes(36))
      return false;
    const std::uint64_t characters = m_record.U32(16);
    const std::uint32_t options = m_record.U32(20);
    const std::uint64_t rectangle = (options & kTextNoRectangle) != 0 ? 0 : 16;
    const std::uint64_t character_bytes = (options & kTextSmallCharacters) != 0 ? 1 : 2;
    return Bytes(36 + rectangle + characters * character_bytes);
  }

  // Vertices, then triangles (three indices) or rectangles (two), every index naming a vertex.
  bool Gradient() const {
    if (!Bytes(36))
      return false;
    const std::uint64_t vertices = m_record.U32(24);
    const std::uint64_t shapes = m_record.U32(28);
    const std::uint64_t corners = m_record.U32(32) == kGradientTriangles ? 3 : 2;
    const std::uint64_t first = 36 + 16 * vertices;
    if (!Bytes(first + 4 * corners * shapes))
      return false;
    for (std::uint64_t i = 0; i < corners * shapes; ++i) {
      if (m_record.U32(first + 4 * i) >= vertices)
        return false;
    }
    return true;
  }

  // A comment's data; EMF+ comments hold records of their own (type, flags, size, data size)
  // that must fit inside the comment and each other.
  bool Comment() const {
    if (!Bytes(12))
      return false;
    const std::uint64_t data = m_record.U32(8);
    if (!Bytes(12 + data))
      return false;
    if (data < 4 || m_record.U32(12) != kEmfPlusIdentifier)
      return true;
    std::uint64_t at = 16;
    const std::uint64_t end = 12 + data;
    while (at < end) {
      constexpr std::uint64_t kPlusHeaderBytes = 12;
      if (end - at < kPlusHeaderBytes)
        return false;
      const std::uint64_t size = m_record.U32(at + 4);
      const std::uint64_t data_size = m_record.U32(at + 8);
      if (size < kPlusHeaderBytes || size > end - at || data_size > size - kPlusHeaderBytes)
        return false;
      at += size;
    }
    return true;
  }

  const MetafileBytes& m_record;
  std::uint64_t m_size;
  std::uint32_t m_handles;
};

// The header record: bounds, frame, signature, sizes and counts, the description (two strings
// the library reads up to their terminators) and the pixel format.
bool HeaderIsWellFormed(const MetafileBytes& file, std::uint64_t header_size) {
  if (!StartsAsEmf(file.Span()) || header_size < kHeaderMinimumBytes)
    return false;
  const std::uint64_t characters = file.U32(60);
  const std::uint64_t description = file.U32(64);
  if (characters != 0 || description != 0) {
    if (characters == 0 || description < kHeaderMinimumBytes || 2 * characters > header_size ||
        description > header_size - 2 * characters) {
      return false;
    }
    // The library reads the first string up to its terminator, then as many characters again
    // from just after it: the terminator must come within the description, and what follows
    // must lie in the file.
    std::uint64_t first_length = characters;
    for (std::uint64_t i = 0; i < characters; ++i) {
      if (file.U16(description + 2 * i) == 0) {
        first_length = i;
        break;
      }
    }
    if (first_length == characters ||
        !file.Holds(description + 2 * (first_length + 1), 2 * characters)) {
      return false;
    }
  }
  // The pixel format fields follow the fixed ones when the header has room for them before
  // its description.
  constexpr std::uint64_t kPixelFormatFieldsEnd = 100;
  if (header_size >= kPixelFormatFieldsEnd &&
      (description == 0 || description >= kPixelFormatFieldsEnd)) {
    const std::uint64_t format_size = file.U32(88);
    const std::uint64_t format_offset = file.U32(92);
    if (format_size != 0 && (format_offset < kHeaderMinimumBytes || format_offset > header_size ||
                             format_size > header_size - format_offset)) {
      return false;
    }
  }
  return !file.Overrun();
}

}  // namespace

bool StartsAsEmf(std::span<const std::uint8_t> bytes) {
  const MetafileBytes file(bytes);
  return file.Holds(0, 44) && file.U32(0) == kHeader && file.U32(40) == kSignature;
}

bool EmfIsWellFormed(std::span<const std::uint8_t> bytes) {
  const MetafileBytes file(bytes);
  const std::uint64_t header_size = file.U32(4);
  if (!file.Holds(0, header_size) || !HeaderIsWellFormed(file, header_size))
    return false;
  const std::uint32_t handles = file.U16(56);
  std::uint64_t at = header_size;
  while (file.Holds(at, kRecordHeaderBytes)) {
    const std::uint32_t type = file.U32(at);
    const std::uint64_t size = file.U32(at + 4);
    if (size < kRecordHeaderBytes || !file.Holds(at, size) || type == kHeader)
      return false;
    const MetafileBytes record = file.Part(at, size);
    if (!EmfRecordCheck(record, handles).Check(type) || record.Overrun())
      return false;
    if (type == kEof)
      return true;
    at += size;
  }
  return false;  // no end record
}

}  // namespace tw::media
