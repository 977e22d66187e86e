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
// The bet the player placed for a game after a kit spin's first, as the journal keeps it at that
// game's lever: numbered after the stop presses. After every result but a replay the bet falls back
// to one medal, so each game's bet is the player's own choice.
constexpr int kBetAnswers = kStopPresses;
inline int BetAnswer(int betIndex) { return kBetAnswers + betIndex; }

// One game as the model player plays it: lever draws, stop plan, snaps in stop order, settlement.
// `forced`: the unsteered cells the stops read in place of the plan's (the test panel's win).
// `presses`, when given, replays the player's stop presses (StopPress values) in place of the
// plan's while it has any.
GameResult PlayGame(GameState& state, const Strips& strips, int betIndex, plat::RandomSource& results,
                    const std::array<int, kReels>* forced = nullptr, MachineMaths* presses = nullptr);

// A kit spin at bet index `betIndex` (betIndex + 1 medals a paid game). With `presses` replaying
// a journal, each game after the first is played at the bet journaled at its lever (BetAnswer);
// without one, or for games the journal does not reach, at the first game's bet.
SpinOutcome PlaySpin(GameState& state, const Strips& strips, int betIndex, plat::RandomSource& results,
                     bool forcedWin = false, MachineMaths* presses = nullptr);

}  // namespace s005

void RegisterS005Maths();
