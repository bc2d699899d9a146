#pragma once

// The engine's limits in one place: they keep a hostile game to what a screen can show, never
// to all the memory.

#include <cstddef>
#include <cstdint>

namespace tw::engine {

// A node shows at most this many text lines; "OC" and the "O_" keys beyond it are not read.
inline constexpr std::int32_t kMaxNodeLines = 4096;

// Undo keeps the newest steps within both bounds and drops the oldest. A move's step holds
// about 200 bytes (the node names are kept once, apart from the steps), so the count bounds a
// play-through of ordinary moves far longer than any game needs (some 20 MB); a restore's step
// also holds the inventory it replaced, and the bytes bound that: 64 restores of a
// megabyte-sized inventory.
inline constexpr std::size_t kMaxUndoSteps = 100000;
inline constexpr std::size_t kMaxUndoBytes = 64u * 1024 * 1024;

}  // namespace tw::engine
