#pragma once

// Text of a Windows metafile, made fit for the SVG that the WMF library writes. The library
// copies a text record's bytes into the SVG as they stand, where Polish letters (Windows-1250
// bytes) would make the whole SVG invalid and a "<" or "&" would be read as markup.

#include <string>
#include <string_view>

namespace tw::media {

// The character set of a metafile font (its LOGFONT lfCharSet) that means Windows-1252.
inline constexpr unsigned kWmfAnsiCharset = 0;

// `text`, bytes in the code page of the font's `charset`, as UTF-8 character data of an XML
// element: ANSI_CHARSET as Windows-1252, as Windows shows it; every other set as Windows-1250,
// the code page of the systems the games were made on (DEFAULT_CHARSET means the system's);
// "&", "<", ">" and quotes as entities; control characters XML does not allow as spaces.
std::string WmfTextAsSvg(std::string_view text, unsigned charset);

}  // namespace tw::media
