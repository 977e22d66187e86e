#pragma once
// The maths entry of machine 005 and the kit spin it plays: a paid game from the plain state and
// every game it leads to until the machine is plain again.
#include <array>
#include <cstdint>

#include "S005Game.h"
#include "core/SpinLedger.h"
#include "plat/random.h"

namespace s005 {

// Chips a medal is worth.
constexpr uint64_t kMedalChips = 1'000;

// The strips the entry read at `prepare`.
const Strips& LoadedStrips();
bool LoadStrips();
bool StripsLoaded();

// One game as the model player plays it: lever draws, stop plan, snaps in stop order, settlement.
// `forced`: the unsteered cells the stops read in place of the plan's (the test panel's win).
GameResult PlayGame(GameState& state, const Strips& strips, int betIndex, plat::RandomSource& results,
                    const std::array<int, kReels>* forced = nullptr);

// A kit spin at bet index `betIndex` (betIndex + 1 medals a paid game).
SpinOutcome PlaySpin(GameState& state, const Strips& strips, int betIndex, plat::RandomSource& results,
                     bool forcedWin = false);

}  // namespace s005

void RegisterS005Maths();
