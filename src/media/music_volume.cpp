#include "media/music_volume.h"

#include <SDL_mixer.h>

#include <string>

#include "media/audio_library.h"
#include "media/media_player.h"
#include "media/mixer_volume.h"

namespace tw::media {

namespace {

// The mixer's entry points once sound output is open; nullptr before and without it.
const AudioLibrary* OpenMixer() {
  if (!AudioAvailable()) {
    return nullptr;
  }
  std::string error;
  return LoadAudioLibrary(error);
}

}  // namespace

void SetMusicVolume(double fraction) {
  if (OpenMixer() == nullptr) {
    return;
  }
  SetMusicShare(fraction);
}

double MusicVolume() {
  const AudioLibrary* mixer = OpenMixer();
  if (mixer == nullptr) {
    return 1.0;
  }
  return static_cast<double>(mixer->VolumeMusic(-1)) / MIX_MAX_VOLUME;
}

}  // namespace tw::media
