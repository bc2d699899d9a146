/*
 * Rewrites a wave file as a plain PCM or float WAVE with a 44-byte header, decoding it with SDL2.
 * SDL2 is loaded through dlopen at the first call instead of being linked. Reader resolves the
 * four SDL functions once into a static WaveReader. PlainWave then decodes the samples through
 * SDL, maps SDL's sample format to a format tag and sample size, writes the RIFF header and copies
 * the samples, freeing SDL's buffer on both paths after a successful load.
 */
#include "webexport/wave_decoder.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>
#include <string_view>

#include "base/error.h"

namespace tw::webexport {
namespace {

// The soname of SDL2's run-time package, which the player loads as well.
constexpr const char* kSdlName = "libSDL2-2.0.so.0";

// The pointer types are taken from SDL's own declarations, so the header supplies only types and
// no link-time dependency.
struct WaveReader {
  decltype(&SDL_RWFromConstMem) from_memory = nullptr;
  decltype(&SDL_LoadWAV_RW) load = nullptr;
  decltype(&SDL_FreeWAV) free = nullptr;
  decltype(&SDL_GetError) error = nullptr;
};

template <typename Pointer>
void Resolve(void* library, const char* name, Pointer& entry) {
  // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
  entry = reinterpret_cast<Pointer>(dlsym(library, name));
  if (entry == nullptr)
    throw Error(std::string("Cannot convert sounds: ") + name + " not found");
}

const WaveReader& Reader() {
  // A function-local static is initialised once; if the lambda throws, the language retries the
  // initialisation at the next call.
  static const WaveReader reader = [] {
    void* library = dlopen(kSdlName, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      throw Error(std::string("Cannot convert sounds: ") + (why != nullptr ? why : kSdlName));
    }
    WaveReader loaded;
    Resolve(library, "SDL_RWFromConstMem", loaded.from_memory);
    Resolve(library, "SDL_LoadWAV_RW", loaded.load);
    Resolve(library, "SDL_FreeWAV", loaded.free);
    Resolve(library, "SDL_GetError", loaded.error);
    return loaded;
  }();
  return reader;
}

// Least significant byte first: 0x12345678 with 4 bytes appends 78 56 34 12.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

std::vector<std::uint8_t> PlainWave(std::span<const std::uint8_t> wave) {
  const WaveReader& sdl = Reader();
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = sdl.from_memory(wave.data(), static_cast<int>(wave.size()));
  // A freesrc of 1 makes SDL close the memory stream itself, whether or not loading succeeds.
  if (sdl.load(source, 1, &spec, &samples, &length) == nullptr)
    throw Error(sdl.error());
  // The formats SDL's reader hands out, as a wave file's format tag and sample size.
  std::uint32_t tag = 1;
  std::uint32_t bits = 0;
  switch (spec.format) {
    case AUDIO_U8:
      bits = 8;
      break;
    case AUDIO_S16LSB:
      bits = 16;
      break;
    case AUDIO_S32LSB:
      bits = 32;
      break;
    case AUDIO_F32LSB:
      tag = 3;
      bits = 32;
      break;
    default:
      sdl.free(samples);
      throw Error("Unsupported audio format");
  }
  // Bytes per frame: 2 channels of 16 bits give 4.
  const std::uint32_t frame = spec.channels * bits / 8;
  std::vector<std::uint8_t> out;
  // 44 is the size of the header written below.
  out.reserve(44 + length);
  PutText(out, "RIFF");
  // The RIFF size counts everything after these first 8 bytes: the 36 further header bytes plus
  // the samples.
  PutLittle(out, 36 + length, 4);
  PutText(out, "WAVEfmt ");
  PutLittle(out, 16, 4);
  PutLittle(out, tag, 2);
  PutLittle(out, spec.channels, 2);
  PutLittle(out, static_cast<std::uint32_t>(spec.freq), 4);
  // Byte rate is rate times frame size: 44100 Hz stereo 16-bit gives 176400.
  PutLittle(out, static_cast<std::uint32_t>(spec.freq) * frame, 4);
  PutLittle(out, frame, 2);
  PutLittle(out, bits, 2);
  PutText(out, "data");
  PutLittle(out, length, 4);
  out.insert(out.end(), samples, samples + length);
  sdl.free(samples);
  return out;
}

}  // namespace tw::webexport
