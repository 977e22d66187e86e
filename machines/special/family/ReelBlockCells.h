#pragma once
// Where a window cell of a reel block stands, for the pieces a template lays out beside the reels
// (lamps, frames, markers).
#include "SpecialTemplate.h"
#include "plat/math.h"

namespace special {

// The centre of reel `reel`, row `row` (0 on top; a fraction stands between rows), relative to the
// block's centre.
inline plat::Vec2 CellAt(const ReelBlock& l, int reel, float row) {
  const float x = (static_cast<float>(reel) - (l.reelCols - 1) / 2.0f) * (l.cell.x + l.spacing.x);
  const float y = ((l.reelRows - 1) / 2.0f - row) * (l.cell.y + l.spacing.y);
  return {x, y};
}

}  // namespace special
