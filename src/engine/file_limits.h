#pragma once

// The largest game, skin, readme and save files the program reads, in one place. Games and skins
// come from anywhere: a file that is larger is refused with a message naming it, before it
// is read, so that no file can take the machine's memory or keep the player busy.

#include <cstddef>

namespace tw::engine {

// A game file (.mud) and the plain script the tool encodes: real games are a few hundred
// kilobytes, the largest seen a few megabytes.
inline constexpr std::size_t kMaxGameFileBytes = 64u * 1024 * 1024;
// A skin archive (.ski): real skins are tens to hundreds of kilobytes.
inline constexpr std::size_t kMaxSkinFileBytes = 64u * 1024 * 1024;
// The game's "Readme.txt": a larger one is shown cut at this size.
inline constexpr std::size_t kMaxReadmeBytes = 8u * 1024 * 1024;
// A saved game: a few hundred bytes and a line per item held; a larger file is no save of
// ours and is refused as damaged.
inline constexpr std::size_t kMaxSaveFileBytes = 16u * 1024 * 1024;

}  // namespace tw::engine
