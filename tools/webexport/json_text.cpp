/*
 * Builds JSON string literals byte by byte. JsonString escapes only what JSON requires, plus DEL,
 * and passes every other byte through. JsonLatin1String first widens each Latin-1 byte to UTF-8,
 * then hands the result to JsonString.
 */
#include "webexport/json_text.h"

#include <cstdio>

namespace tw::webexport {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonLatin1String(std::string_view latin1) {
  std::string utf8;
  for (char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      // A byte of 0x80..0xFF takes two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return JsonString(utf8);
}

}  // namespace tw::webexport
