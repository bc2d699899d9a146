#pragma once

// The engine's limits in one place: they keep a hostile game to what a screen can show, never
// to all the memory.

#include <cstdint>

namespace tw::engine {

// A node shows at most this many text lines; "OC" and the "O_" keys beyond it are not read.
inline constexpr std::int32_t kMaxNodeLines = 4096;

}  // namespace tw::engine
