#pragma once
// The maths entry of machine 005 and the kit spin it plays: a paid game from the plain state and
// every game it leads to until the machine is plain again.
#include <array>
#include <cstdint>

#include "S005Game.h"
#include "core/SpinLedger.h"
#include "engine/machine/MachineMaths.h"
#include "plat/random.h"

namespace s005 {

// Chips a medal is worth.
constexpr uint64_t kMedalChips = 1'000;

// The strips the entry read at `prepare`.
const Strips& LoadedStrips();
bool LoadStrips();
bool StripsLoaded();

// A stop press as the journal keeps it: the reel and the unsteered cell its snap read.
constexpr int kStopPresses = kReels * kStripLength;
inline int StopPress(int reel, int cell) { return reel * kStripLength + cell; }

// One game as the model player plays it: lever draws, stop plan, snaps in stop order, settlement.
// `forced`: the unsteered cells the stops read in place of the plan's (the test panel's win).
// `presses`, when given, replays the player's stop presses (StopPress values) in place of the
// plan's while it has any.
GameResult PlayGame(GameState& state, const Strips& strips, int betIndex, plat::RandomSource& results,
                    const std::array<int, kReels>* forced = nullptr, MachineMaths* presses = nullptr);

// A kit spin at bet index `betIndex` (betIndex + 1 medals a paid game).
SpinOutcome PlaySpin(GameState& state, const Strips& strips, int betIndex, plat::RandomSource& results,
                     bool forcedWin = false, MachineMaths* presses = nullptr);

}  // namespace s005

void RegisterS005Maths();
