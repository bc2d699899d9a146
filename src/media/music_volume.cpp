#include "media/music_volume.h"

#include <SDL_mixer.h>

#include "media/media_player.h"
#include "media/mixer_volume.h"

namespace tw::media {

void SetMusicVolume(double fraction) {
  if (!AudioAvailable()) {
    return;
  }
  SetMusicShare(fraction);
}

double MusicVolume() {
  if (!AudioAvailable()) {
    return 1.0;
  }
  return static_cast<double>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
}

}  // namespace tw::media
