#include "media/mixer_volume.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "media/audio_library.h"

namespace tw::media {
namespace {

Loudness g_loudness;
double g_music_share = 1.0;
// The mixer's entry points, once the sound output is open.
const AudioLibrary* g_mixer = nullptr;

int MixerVolume(int percent, double share) {
  return static_cast<int>(std::lround(percent / 100.0 * share * MIX_MAX_VOLUME));
}

void Apply() {
  if (g_mixer == nullptr) {
    return;
  }
  const int music = g_loudness.muted ? 0 : MixerVolume(g_loudness.music, g_music_share);
  const int sounds = g_loudness.muted ? 0 : MixerVolume(g_loudness.sounds, 1.0);
  // The mixer keeps the music volume across loads of new music, and each channel's volume
  // across the sounds played on it (-1: every channel).
  g_mixer->VolumeMusic(music);
  g_mixer->Volume(-1, sounds);
}

}  // namespace

void SetLoudness(const Loudness& loudness) {
  g_loudness.music = std::clamp(loudness.music, 0, 100);
  g_loudness.sounds = std::clamp(loudness.sounds, 0, 100);
  g_loudness.muted = loudness.muted;
  Apply();
}

const Loudness& CurrentLoudness() {
  return g_loudness;
}

void SetMusicShare(double share) {
  g_music_share = std::clamp(share, 0.0, 1.0);
  Apply();
}

void ApplyLoudnessToMixer(const AudioLibrary& mixer) {
  g_mixer = &mixer;
  Apply();
}

}  // namespace tw::media
