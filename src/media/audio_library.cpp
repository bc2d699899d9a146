#include "media/audio_library.h"

#include <dlfcn.h>

namespace tw::media {
namespace {

// The sonames of the run-time packages; the mixer's own dependency loads SDL2 with it.
constexpr const char* kSdlName = "libSDL2-2.0.so.0";
constexpr const char* kMixerName = "libSDL2_mixer-2.0.so.0";

struct Loaded {
  AudioLibrary library;
  bool ok = false;
  std::string error;
};

// Fills `entry` with the symbol `name` of `handle`; false (and the loader's message in
// `error`) when it is missing.
template <typename Pointer>
bool Resolve(void* handle, const char* name, Pointer& entry, std::string& error) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    error = std::string("Sound is off: ") + name + " not found";
    return false;
  }
  // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
  entry = reinterpret_cast<Pointer>(symbol);
  return true;
}

Loaded Load() {
  Loaded loaded;
  // Global, so that SDL's own later loads (drivers, codecs) find the symbols they expect.
  void* sdl = dlopen(kSdlName, RTLD_LAZY | RTLD_GLOBAL);
  void* mixer = sdl != nullptr ? dlopen(kMixerName, RTLD_LAZY | RTLD_GLOBAL) : nullptr;
  if (mixer == nullptr) {
    const char* why = dlerror();
    loaded.error = std::string("Sound is off: ") + (why != nullptr ? why : "no SDL2_mixer");
    return loaded;
  }
  AudioLibrary& l = loaded.library;
  std::string& e = loaded.error;
  loaded.ok =
      Resolve(sdl, "SDL_InitSubSystem", l.InitSubSystem, e) &&
      Resolve(sdl, "SDL_QuitSubSystem", l.QuitSubSystem, e) &&
      Resolve(sdl, "SDL_GetError", l.GetError, e) && Resolve(sdl, "SDL_SetHint", l.SetHint, e) &&
      Resolve(sdl, "SDL_RWFromConstMem", l.RWFromConstMem, e) &&
      Resolve(sdl, "SDL_LoadWAV_RW", l.LoadWAVFile_RW, e) &&
      Resolve(sdl, "SDL_FreeWAV", l.FreeWAV, e) &&
      Resolve(mixer, "Mix_SetSoundFonts", l.SetSoundFonts, e) &&
      Resolve(mixer, "Mix_Init", l.Init, e) && Resolve(mixer, "Mix_OpenAudio", l.OpenAudio, e) &&
      Resolve(mixer, "Mix_AllocateChannels", l.AllocateChannels, e) &&
      Resolve(mixer, "Mix_ChannelFinished", l.ChannelFinished, e) &&
      Resolve(mixer, "Mix_HookMusicFinished", l.HookMusicFinished, e) &&
      Resolve(mixer, "Mix_GetNumMusicDecoders", l.GetNumMusicDecoders, e) &&
      Resolve(mixer, "Mix_GetMusicDecoder", l.GetMusicDecoder, e) &&
      Resolve(mixer, "Mix_LoadWAV_RW", l.LoadWAV_RW, e) &&
      Resolve(mixer, "Mix_LoadMUS_RW", l.LoadMUS_RW, e) &&
      Resolve(mixer, "Mix_FreeChunk", l.FreeChunk, e) &&
      Resolve(mixer, "Mix_FreeMusic", l.FreeMusic, e) &&
      Resolve(mixer, "Mix_PlayChannel", l.PlayChannel, e) &&
      Resolve(mixer, "Mix_PlayMusic", l.PlayMusic, e) &&
      Resolve(mixer, "Mix_HaltChannel", l.HaltChannel, e) &&
      Resolve(mixer, "Mix_Pause", l.Pause, e) && Resolve(mixer, "Mix_Resume", l.Resume, e) &&
      Resolve(mixer, "Mix_PauseMusic", l.PauseMusic, e) &&
      Resolve(mixer, "Mix_ResumeMusic", l.ResumeMusic, e) &&
      Resolve(mixer, "Mix_Volume", l.Volume, e) &&
      Resolve(mixer, "Mix_VolumeMusic", l.VolumeMusic, e);
  // The libraries stay loaded for the rest of the run either way: the audio thread and the
  // codecs they started may still run at exit.
  return loaded;
}

}  // namespace

const AudioLibrary* LoadAudioLibrary(std::string& error) {
  static const Loaded loaded = Load();
  error = loaded.error;
  return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace tw::media
