#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tw::formats {

// The member name every skin archive holds its skin file under.
inline constexpr std::string_view kSkinMemberName = "skin.ski";

// An MS-DOS date and time as ZIP headers store them.
struct DosTimestamp {
  std::uint16_t time = 0;       // hours << 11 | minutes << 5 | seconds / 2
  std::uint16_t date = 0x0021;  // (year - 1980) << 9 | month << 5 | day; 1980-01-01
};

// The DOS form of a broken-down local time; years outside 1980-2107 are clamped.
DosTimestamp MakeDosTimestamp(int year, int month, int day, int hour, int minute, int second);

// Builds a skin archive in memory: one member "skin.ski" holding `skin_file`, Deflate
// compressed, enciphered with the built-in skin password when `encrypt` is set. Throws
// tw::Error when the file is larger than the reader would extract.
std::vector<std::uint8_t> PackSkinArchive(std::span<const std::uint8_t> skin_file, bool encrypt,
                                          DosTimestamp modified = {});

}  // namespace tw::formats
