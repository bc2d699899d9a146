#include "media/music_volume.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "media/audio_library.h"
#include "media/media_player.h"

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
  const AudioLibrary* mixer = OpenMixer();
  if (mixer == nullptr) {
    return;
  }
  // The mixer keeps the music volume across loads of new music.
  mixer->VolumeMusic(
      static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

double MusicVolume() {
  const AudioLibrary* mixer = OpenMixer();
  if (mixer == nullptr) {
    return 1.0;
  }
  return static_cast<double>(mixer->VolumeMusic(-1)) / MIX_MAX_VOLUME;
}

}  // namespace tw::media
