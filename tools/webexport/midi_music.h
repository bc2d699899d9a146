#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "webexport/child_program.h"

namespace tw::webexport {

// MIDI music as the page plays it: synthesised ahead of time and encoded as Ogg Vorbis.
struct RenderedMusic {
  std::vector<std::uint8_t> ogg;
  // Where the music ends and starts again, in sample frames at `rate`: the player restarts a
  // MIDI tune when it ends, and the page loops the decoded audio at this point without a gap.
  std::uint64_t loop_frames = 0;
  int rate = 0;
};

// The sound font the player synthesises MIDI with: $SDL_SOUNDFONTS (its first file) when set,
// else the default one.
std::string PlayerSoundFont();

// Synthesises `midi` with FluidSynth and `sound_font` at the player's rate, and encodes the
// result with oggenc, both run as programs of their own within `limits`, in a private
// temporary folder. Throws tw::Error saying what failed.
RenderedMusic RenderMidi(std::span<const std::uint8_t> midi, const std::string& sound_font,
                         const ProgramLimits& limits);

}  // namespace tw::webexport
