#pragma once

#include <string>
#include <string_view>

namespace tw::webexport {

// `utf8` as a JSON string, quotes included: quotes, backslashes and control characters
// escaped, everything else as it is (the page reads the files as UTF-8).
std::string JsonString(std::string_view utf8);

// `latin1` bytes as a JSON string, each byte the character of its code (U+0000..U+00FF).
std::string JsonLatin1String(std::string_view latin1);

}  // namespace tw::webexport
