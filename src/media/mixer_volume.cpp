#include "media/mixer_volume.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "media/media_player.h"

namespace tw::media {
namespace {

Loudness g_loudness;
double g_music_share = 1.0;
bool g_output_open = false;

int MixerVolume(int percent, double share) {
  return static_cast<int>(std::lround(percent / 100.0 * share * MIX_MAX_VOLUME));
}

}  // namespace

void SetLoudness(const Loudness& loudness) {
  g_loudness.music = std::clamp(loudness.music, 0, 100);
  g_loudness.sounds = std::clamp(loudness.sounds, 0, 100);
  g_loudness.muted = loudness.muted;
  if (g_output_open) {
    ApplyLoudnessToMixer();
  }
}

const Loudness& CurrentLoudness() {
  return g_loudness;
}

void SetMusicShare(double share) {
  g_music_share = std::clamp(share, 0.0, 1.0);
  // Asked for only while music plays, so the output is opened here if it is not yet.
  if (AudioAvailable()) {
    ApplyLoudnessToMixer();
  }
}

void ApplyLoudnessToMixer() {
  g_output_open = true;
  const int music = g_loudness.muted ? 0 : MixerVolume(g_loudness.music, g_music_share);
  const int sounds = g_loudness.muted ? 0 : MixerVolume(g_loudness.sounds, 1.0);
  // The mixer keeps the music volume across loads of new music, and each channel's volume
  // across the sounds played on it (-1: every channel).
  Mix_VolumeMusic(music);
  Mix_Volume(-1, sounds);
}

}  // namespace tw::media
