#include "media/music_volume.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "media/media_player.h"

namespace tw::media {

void SetMusicVolume(double fraction) {
  if (!AudioAvailable()) {
    return;
  }
  // The mixer keeps the music volume across loads of new music.
  Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

double MusicVolume() {
  if (!AudioAvailable()) {
    return 1.0;
  }
  return static_cast<double>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
}

}  // namespace tw::media
