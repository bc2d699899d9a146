#pragma once

// Limits on the geometry a skin gives the controls: Qt keeps a widget's rectangle in int
// corners, so a position near the int range overflows as soon as a size is added to it.

namespace tw::app {

// A control's position is kept within this distance of the window's corner, on either side;
// far beyond any screen, and far from overflowing with any widget size Qt allows.
inline constexpr int kMaxControlOffset = 1 << 20;

}  // namespace tw::app
