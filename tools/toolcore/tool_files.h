#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ini_file.h"
#include "formats/lines.h"

namespace tw::tool {

// The name that stands for standard input or output.
inline constexpr const char* kStdStream = "-";

// Reads the file `name` whole ("-": standard input), bytes as they are. Throws tw::Error
// naming the file when it cannot be opened or read, is no regular file, or is larger than a
// game or skin may be.
std::vector<std::uint8_t> ReadInput(const std::string& name);

// Writes `bytes` to the file `name`, replacing it ("-": standard output). Throws tw::Error
// naming the file when it cannot be created or written.
void WriteOutput(const std::string& name, const std::vector<std::uint8_t>& bytes);

// A section or key name typed on the command line, as the game files spell it: text that is
// valid UTF-8 with letters beyond ASCII (a terminal's "Łódź") becomes Windows-1250; anything
// else, raw Windows-1250 bytes included, is taken as it is.
std::string GameNameFromArgument(const std::string& argument);

// The lines of a game script as the player reads them: a game file is deciphered first, any
// other file is taken as plain INI text. Throws what reading or deciphering throws.
formats::Lines LoadGameLines(const std::string& path);

// The model of a game script as the player builds it (LoadGameLines, parsed), without the
// line list in between. Throws what reading or deciphering throws.
formats::IniFile LoadGameModel(const std::string& path);

}  // namespace tw::tool
