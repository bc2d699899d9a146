#pragma once

#include <string>
#include <string_view>

namespace tw::formats {

// Upper case of one Windows-1250 byte (letters with diacritics too); other bytes unchanged.
char Win1250Upper(char c);
// Upper case of a Windows-1250 text, byte by byte.
std::string Win1250UpperCase(std::string_view text);
// The one conversion for display: Windows-1250 bytes to UTF-8 (undefined bytes become U+FFFD).
std::string Win1250ToUtf8(std::string_view text);
// The inverse, for tools and tests: UTF-8 to Windows-1250; characters without a Windows-1250
// form become "?".
std::string Utf8ToWin1250(std::string_view text);

}  // namespace tw::formats
