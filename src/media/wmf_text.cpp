/*
 * Turns the bytes of a metafile text record into UTF-8 that can stand as SVG character data.
 * Decoded first maps the bytes to Unicode by the font's character set, and WmfTextAsSvg then
 * escapes markup characters and blanks out control characters.
 */
#include "media/wmf_text.h"

#include <QString>

#include <cstdint>

#include "formats/win1250.h"

namespace tw::media {
namespace {

// Windows-1252 where it differs from Latin-1: bytes 0x80..0x9F (U+FFFD where it has none).
constexpr char16_t kWindows1252Controls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

QString Decoded(std::string_view text, unsigned charset) {
  if (charset != kWmfAnsiCharset)
    return QString::fromStdString(formats::Win1250ToUtf8(text));
  QString decoded;
  decoded.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Bytes below 0x80 and from 0xA0 up have the same code point in Windows-1252 as in Latin-1, so
    // only 0x80..0x9F go through the table; for example, byte 0x85 reads entry 5.
    decoded.append(QChar(byte >= 0x80 && byte < 0xA0 ? kWindows1252Controls[byte - 0x80]
                                                     : static_cast<char16_t>(byte)));
  }
  return decoded;
}

}  // namespace

std::string WmfTextAsSvg(std::string_view text, unsigned charset) {
  // Escaping runs on decoded characters, not raw bytes; toHtmlEscaped turns "&", "<", ">" and
  // double quotes into entities.
  QString escaped = Decoded(text, charset).toHtmlEscaped();
  for (QChar& ch : escaped) {
    // Tab, newline and carriage return are the only characters below 0x20 that XML 1.0 allows.
    if (ch.unicode() < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r')
      ch = u' ';
  }
  return escaped.toStdString();
}

}  // namespace tw::media
