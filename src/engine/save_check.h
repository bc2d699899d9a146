#pragma once

#include "engine/play_state.h"

namespace tw::formats {
class IniFile;
}

namespace tw::engine {

// Whether a play-through of `game` can have come to `saved` (whose game file the caller has
// already matched by its digest):
// - the current node is a node, the shown node one whose text is shown (not fast), the page
//   node one of a known type; each may be empty;
// - every item is one that an item node of the game hands out (its "NP" byte for byte, with a
//   definition in "@Items"), with the icon and description of that definition; as the file's
//   reader has refused two items of one caption, no save holds more items than the game hands
//   out;
// - the maximum is the game's own "Max";
// - the score is 0 when no node of the game gives points. Otherwise any score may be right:
//   moves can be made again and again, and the score wraps around as the player's does.
bool SaveFitsGame(const formats::IniFile& game, const PlaySnapshot& saved);

}  // namespace tw::engine
