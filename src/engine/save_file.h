#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/error.h"
#include "engine/play_state.h"

// The save file: small UTF-8 text, one field a line after a version line, so that a person
// can read it and the program can tell a damaged one from a whole one:
//
//   Talewright Reader save 1
//   game /home/ala/gry/demo.mud
//   sha256 4f0c...(64 hex digits)
//   node Polana
//   shown Polana
//   page Polana
//   score 15
//   max 50
//   item Latarnia<TAB>media/ikona-latarnia.ico<TAB>Stara latarnia naftowa
//   end
//
// Game texts (Windows-1250) are written as UTF-8. A backslash starts an escape: "\\", "\t",
// "\n", "\r", or "\xHH" for a byte that has no character of its own (a control byte, a byte
// that Windows-1250 leaves undefined, a byte of a file name that is no UTF-8).
namespace tw::engine {

// A save file that cannot be read as one of ours: its message is the Polish text that the
// player sees, with the line where the reader stopped.
class SaveFileDamaged : public tw::Error {
 public:
  explicit SaveFileDamaged(std::size_t line);
};

// The text of a save file for `snapshot`.
std::string SaveFileText(const PlaySnapshot& snapshot);

// Reads a save file's bytes (at most kMaxSaveFileBytes; the caller has read no more). Throws
// SaveFileDamaged for anything but a whole save file of this version: a missing, misplaced or
// unknown line, a broken escape, text that is no UTF-8 or has no Windows-1250 form, a number
// out of range, two items of one caption, anything after "end".
PlaySnapshot ParseSaveFile(std::span<const std::uint8_t> bytes);

}  // namespace tw::engine
