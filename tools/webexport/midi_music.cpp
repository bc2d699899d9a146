/*
 * Renders MIDI for the page with two outside programs, working in a private temporary folder.
 * FluidSynth writes a 16-bit wave, whose length gives the loop point. oggenc then encodes the wave
 * to Ogg Vorbis, which is read back before the folder is removed with everything in it.
 */
#include "webexport/midi_music.h"

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/error.h"
#include "media/media_limits.h"
#include "media/sound_file_check.h"
#include "platform/files.h"

namespace tw::webexport {
namespace {

namespace fs = std::filesystem;

// A private folder for the converters' files, removed with everything in it.
class WorkFolder {
 public:
  WorkFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/talewright-web-XXXXXX";
    // mkdtemp fills in the X's in the string's own buffer and makes a folder that only its user
    // may enter.
    if (mkdtemp(pattern.data()) == nullptr)
      throw Error("Cannot make a temporary folder for the music");
    m_path = pattern;
  }
  ~WorkFolder() {
    std::error_code ignored;
    // Errors are ignored, since a destructor must not throw.
    fs::remove_all(m_path, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  std::string File(const char* name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

std::uint32_t Little32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The sample frames of the 16-bit stereo wave file that FluidSynth wrote: its data chunk's
// size over four bytes a frame.
std::uint64_t WaveFrames(const std::vector<std::uint8_t>& wave) {
  // Chunks start after the 12-byte RIFF header; each has an 8-byte tag and size, and is padded to
  // an even length.
  std::size_t at = 12;
  while (at + 8 <= wave.size()) {
    const std::uint32_t size = Little32(wave, at + 4);
    if (std::memcmp(wave.data() + at, "data", 4) == 0)
      return std::min<std::uint64_t>(size, wave.size() - at - 8) / 4;
    at += 8 + size + (size & 1);
  }
  throw Error("The synthesiser wrote no sound");
}

}  // namespace

std::string PlayerSoundFont() {
  if (const char* fonts = std::getenv("SDL_SOUNDFONTS"); fonts != nullptr && *fonts != '\0') {
    const std::string list(fonts);
    // Only the first file of a ";"-separated list is used: "a.sf2;b.sf2" gives "a.sf2".
    return list.substr(0, list.find(';'));
  }
  return media::kDefaultSoundFont;
}

RenderedMusic RenderMidi(std::span<const std::uint8_t> midi, const std::string& sound_font,
                         const ProgramLimits& limits) {
  // Checked first, so a missing font gives this message rather than a synthesiser failure.
  if (!platform::FileExists(sound_font))
    throw Error("The sound font \"" + sound_font + "\" is missing");
  const WorkFolder work;
  platform::WriteFileAtomically(work.File("music.mid"), midi);
  RunProgram({"fluidsynth", "-n", "-i", "-q", "-F", work.File("music.wav"), "-T", "wav", "-O",
              "s16", "-r", std::to_string(media::kSampleRate), sound_font, work.File("music.mid")},
             limits);
  RenderedMusic music;
  music.rate = media::kSampleRate;
  music.loop_frames =
      WaveFrames(platform::ReadWholeFile(work.File("music.wav"), limits.file_bytes));
  RunProgram({"oggenc", "-Q", "-q", "4", "-o", work.File("music.ogg"), work.File("music.wav")},
             limits);
  // Read within the player's media limit, so music longer than the player would read fails here.
  music.ogg = platform::ReadWholeFile(work.File("music.ogg"), media::kMaxMediaFileBytes);
  return music;
}

}  // namespace tw::webexport
