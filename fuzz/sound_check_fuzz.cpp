// Feeds arbitrary bytes to the sound file checks under each kind of name a game may give (a
// sample, MIDI, other music, no extension): the check may fail only with tw::Error, and the
// kind of a name follows its extension alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "base/error.h"
#include "media/sound_file_check.h"

namespace {

void Require(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const char* name : {"dzwiek.wav", "MELODIA.MID", "muzyka.ogg", "x.rmi", "bez"}) {
    try {
      tw::media::CheckSoundHeader(bytes, name);
    } catch (const tw::Error&) {
    }
  }
  // The first bytes, up to a zero byte, as a file name.
  std::string name;
  for (std::size_t i = 0; i < size && i < 64 && data[i] != 0; ++i)
    name += static_cast<char>(data[i]);
  const tw::media::SoundKind kind = tw::media::SoundKindFor(name);
  Require(tw::media::SoundKindFor("dir.mid/" + name) == kind);
  try {
    tw::media::CheckSoundHeader(bytes, name);
  } catch (const tw::Error&) {
  }
  return 0;
}
