#include "formats/win1250.h"

#include <array>
#include <cstdint>

namespace tw::formats {
namespace {

// Unicode code points of the bytes 0x80..0xFF in Windows-1250; the five bytes the code page
// leaves undefined map to U+FFFD.
constexpr std::array<std::uint16_t, 128> kHighHalf = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

constexpr char kReplacementByte = '?';

// Upper-case byte for every byte: ASCII letters, and the lower-case letters with diacritics
// whose upper-case partner the code page also holds (0xE0..0xFE save the division sign 0xF7).
// Bytes without such a partner (sharp s 0xDF, micro sign 0xB5, dot above 0xFF) stay as they are.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<unsigned char>(i);
  }
  for (std::size_t i = 'a'; i <= 'z'; ++i) {
    table[i] = static_cast<unsigned char>(i - 0x20);
  }
  table[0x9A] = 0x8A;  // s caron
  table[0x9C] = 0x8C;  // s acute
  table[0x9D] = 0x8D;  // t caron
  table[0x9E] = 0x8E;  // z caron
  table[0x9F] = 0x8F;  // z acute
  table[0xB3] = 0xA3;  // l stroke
  table[0xB9] = 0xA5;  // a ogonek
  table[0xBA] = 0xAA;  // s cedilla
  table[0xBE] = 0xBC;  // l caron
  table[0xBF] = 0xAF;  // z dot above
  for (std::size_t i = 0xE0; i <= 0xFE; ++i) {
    if (i != 0xF7) {
      table[i] = static_cast<unsigned char>(i - 0x20);
    }
  }
  return table;
}

constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The Windows-1250 byte of a code point, or kReplacementByte when the code page lacks it.
char FromCodePoint(std::uint32_t code) {
  if (code < 0x80) {
    return static_cast<char>(code);
  }
  if (code == 0xFFFD) {
    return kReplacementByte;
  }
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == code) {
      return static_cast<char>(0x80 + i);
    }
  }
  return kReplacementByte;
}

}  // namespace

char Win1250Upper(char c) {
  return static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
}

std::string Win1250UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    c = Win1250Upper(c);
  }
  return result;
}

std::string Win1250ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      AppendUtf8(out, kHighHalf[byte - 0x80]);
    }
  }
  return out;
}

std::string Utf8ToWin1250(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto byte_at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < n) {
    const unsigned char lead = byte_at(i);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Length and payload bits of a multi-byte sequence; anything malformed (a stray
    // continuation byte, a truncated or overlong sequence) becomes one replacement byte per
    // offending lead byte.
    std::size_t length = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    }
    bool valid = length != 0 && i + length <= n;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = byte_at(i + k);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        code = (code << 6) | (next & 0x3F);
      }
    }
    constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (code < kMinimum[length] || code > 0x10FFFF)) {
      valid = false;
    }
    if (!valid) {
      out.push_back(kReplacementByte);
      ++i;
      continue;
    }
    out.push_back(FromCodePoint(code));
    i += length;
  }
  return out;
}

}  // namespace tw::formats
