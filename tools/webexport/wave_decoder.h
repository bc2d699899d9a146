#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tw::webexport {

// A wave file as the player's sound library reads it (SDL2's own reader, loaded when first
// needed), written again as plain PCM (or 32-bit float) samples, which every browser plays:
// ADPCM, mu-law and A-law become 16-bit PCM, 24-bit samples 32-bit. Throws tw::Error with the
// library's text for a file that the player would refuse as well, and when SDL2 is missing.
std::vector<std::uint8_t> PlainWave(std::span<const std::uint8_t> wave);

}  // namespace tw::webexport
