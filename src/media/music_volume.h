#pragma once

namespace tw::media {

// Sets how loud the background music plays, as a fraction of full loudness (clamped to 0 .. 1);
// it holds for music opened later too. Does nothing without sound output. UI thread only.
void SetMusicVolume(double fraction);
// How loud the background music plays, as that fraction; 1 without sound output.
double MusicVolume();

}  // namespace tw::media
