/*
 * Sorts sound files by extension into MIDI, music or samples, and checks that a file's first bytes
 * match what its extension promises. Otherwise it throws "Unrecognized audio format". Extensions
 * are compared lowercased.
 */
#include "media/sound_file_check.h"

#include <cctype>
#include <cstring>

#include "base/error.h"

namespace tw::media {
namespace {

// Only a dot after the last '/', '\\' or ':' starts an extension: "a.b/c" gives "", and "X.WAV"
// gives "wav".
std::string LowerExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto separator = path.find_last_of("/\\:");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    return {};
  std::string extension = path.substr(dot + 1);
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
  const std::size_t length = std::strlen(text);
  // The size test keeps memcmp from reading past a short file.
  return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

}  // namespace

SoundKind SoundKindFor(const std::string& path) {
  const std::string extension = LowerExtension(path);
  for (const char* midi : {"mid", "midi", "rmi", "kar"}) {
    if (extension == midi)
      return SoundKind::Midi;
  }
  for (const char* music : {"mp3", "ogg", "oga", "opus", "flac", "mod", "xm", "s3m", "it"}) {
    if (extension == music)
      return SoundKind::Music;
  }
  return SoundKind::Sample;
}

void CheckSoundHeader(std::span<const std::uint8_t> bytes, const std::string& path) {
  const std::string extension = LowerExtension(path);
  // Other extensions need only a non-empty file.
  bool valid = !bytes.empty();
  if (extension == "wav") {
    valid = StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE");
  } else if (SoundKindFor(path) == SoundKind::Midi) {
    valid = StartsWith(bytes, 0, "MThd") ||
            (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "RMID"));
  }
  if (!valid)
    throw Error("Unrecognized audio format");
}

}  // namespace tw::media
