#pragma once

namespace tw::media {

// How loud the player wants the program to be: music and node sounds each in percent of full
// loudness (0 .. 100), and a switch that silences both while keeping the two levels.
struct Loudness {
  int music = 100;
  int sounds = 100;
  bool muted = false;

  friend bool operator==(const Loudness&, const Loudness&) = default;
};

// The step of the volume keys, in percent.
inline constexpr int kLoudnessStep = 10;

// Sets the loudness (levels clamped to 0 .. 100). It holds for everything played later, on
// every mixer channel and for every piece of music, until it is set again. Before the sound
// output is opened it is only kept, and applied when the output opens. UI thread only.
void SetLoudness(const Loudness& loudness);
const Loudness& CurrentLoudness();

// The share (0 .. 1) of the music's level that plays while another part of the program turns
// the music down (speech over music); 1 gives the music its whole level back. Applied once
// the output is open, like the loudness.
void SetMusicShare(double share);

struct AudioLibrary;
// Applies the kept loudness through `mixer`, and every later change too; the audio system
// calls it once the output is open. `mixer` must live as long as the program.
void ApplyLoudnessToMixer(const AudioLibrary& mixer);

}  // namespace tw::media
