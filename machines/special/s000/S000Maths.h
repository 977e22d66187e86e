#pragma once
// The maths entry of the thirty-line machines (000 and 014): the press draws the strips from the
// result stream exactly as the reel machine does, the window is where the reels land, and each
// line of three or more alike from the first reel pays the bet per line.
#include <cstdint>
#include <string>

#include "core/SpinLedger.h"
#include "engine/reels/IntGrid.h"
#include "plat/random.h"

struct ThirtyLineLayout;

namespace thirty_line {

// One spin's outcome at bet per line `bet`: the stake of 30 lines and the win, for a machine of
// `layout`'s shape; `window` receives the landed window.
SpinOutcome PlayOnce(const ThirtyLineLayout& layout, uint64_t bet, plat::RandomSource& results, IntGrid& window);
// Winning lines of `window` on the thirty shapes of five reels.
int CountLines(const IntGrid& window);

}  // namespace thirty_line

void RegisterThirtyLineMaths(int machine, std::string name, const ThirtyLineLayout& layout);
