#include "formats/text.h"

#include "formats/win1250.h"

namespace tw::formats {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence that starts at `at` (1..4), or 0. The second
// byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) {
      second_low = 0xA0;  // below: overlong
    } else if (lead == 0xED) {
      second_high = 0x9F;  // above: surrogates
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) {
      second_low = 0x90;  // below: overlong
    } else if (lead == 0xF4) {
      second_high = 0x8F;  // above: past U+10FFFF
    }
  } else {
    return 0;  // a continuation byte, C0/C1 (always overlong) or F5..FF (past U+10FFFF)
  }
  if (text.size() - at < length || byte(1) < second_low || byte(1) > second_high) {
    return 0;
  }
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(byte(k))) {
      return 0;
    }
  }
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

bool IsUtf8BeyondAscii(std::string_view text) {
  bool beyond_ascii = false;
  for (char c : text) {
    beyond_ascii = beyond_ascii || static_cast<unsigned char>(c) >= 0x80;
  }
  return beyond_ascii && IsValidUtf8(text);
}

std::string VisibleControls(std::string_view text) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  const auto show = [&](unsigned char code) {
    shown += "\\x";
    shown += kHexDigits[code >> 4];
    shown += kHexDigits[code & 0x0F];
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      show(byte);
    } else if (byte == 0xC2 && at + 1 < text.size() &&
               static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
      // U+0080..U+009F: terminals that read UTF-8 take these as controls too (CSI, OSC).
      show(static_cast<unsigned char>(text[++at]));
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown;
}

std::string TerminalText(std::string_view text) {
  return VisibleControls(IsValidUtf8(text) ? text : Win1250ToUtf8(text));
}

}  // namespace tw::formats
