#pragma once

namespace tw::media {

// Sets how loud the background music plays, as a fraction (clamped to 0 .. 1) of the music
// level the player chose (mixer_volume.h), so that turning it down for a while keeps the
// player's own level and mute; it holds for music opened later too. Does nothing without
// sound output. UI thread only.
void SetMusicVolume(double fraction);
// How loud the background music plays, as a fraction of full loudness; 1 without sound output.
double MusicVolume();

}  // namespace tw::media
