#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace tw::media {

// The entry points of SDL2 and SDL2_mixer that the players use. The two libraries are loaded
// when sound is first needed, not when the program starts: with the synthesiser and the
// codecs they bring they are some fifty shared libraries, whose loading would delay every
// start, also of games that never play a sound.
struct AudioLibrary {
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_GetError) GetError = nullptr;
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
  decltype(&SDL_LoadWAV_RW) LoadWAVFile_RW = nullptr;  // SDL's own reader, without conversion
  decltype(&SDL_FreeWAV) FreeWAV = nullptr;

  decltype(&Mix_SetSoundFonts) SetSoundFonts = nullptr;
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
  decltype(&Mix_HookMusicFinished) HookMusicFinished = nullptr;
  decltype(&Mix_GetNumMusicDecoders) GetNumMusicDecoders = nullptr;
  decltype(&Mix_GetMusicDecoder) GetMusicDecoder = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
};

// Loads the two libraries on the first call (from any thread; later calls wait for the first
// and return its result). Returns nullptr, with the loader's message in `error`, when they or
// one of their entry points cannot be found.
const AudioLibrary* LoadAudioLibrary(std::string& error);

}  // namespace tw::media
