#pragma once
// The result draws of the five-reel video machines, as plain functions over a small spin record:
// the reel machine's spin response and the machine's maths entry call the same code, with the
// random source they are given (the result stream in the game, a block's own source in the maths
// run) and the machine's draw settings.
#include <cstdint>
#include <vector>

#include "core/SlotTypes.h"
#include "core/SpinData.h"
#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/random.h"

namespace video {

// What a machine's cell-by-cell draw and its line evaluation need to know; the defaults are the
// family's shape, so a member sets only where it differs.
struct DrawSettings {
  int rows = 3;
  int reels = 5;
  int normalCount = 10;  // normal symbols 0 .. normalCount - 1
  int wild = 20;
  int scatter = 21;
  // Reels that may hold one scatter each in the base game, and the chance per cell in percent.
  std::vector<bool> scatterReels{};
  int scatterPercent = 10;
  // Scatters that win the free games.
  int triggerCount = 3;
  // Reels on which a free-game cell may turn wild: one value of R(0, normalCount + 1) in
  // normalCount + 1 (the value normalCount) is the wild.
  std::vector<bool> wildReels{};
  // Symbols that also pay shorter runs, and the run length they pay from.
  std::vector<int> etcSymbols{};
  int etcSameCount = 2;
};

// What the pay table must hold for this draw: a pay for every run its lines can reach, none
// above the bound at the highest bet per line (0: the player's bet list decides).
inline PayTableRules PayRules(const DrawSettings& d, uint64_t maxBetPerLine = 0) {
  return PayTableRules{d.normalCount, d.etcSymbols, d.etcSameCount, maxBetPerLine};
}

// One spin's outcome.
struct SpinRecord {
  IntGrid window;             // [row, reel], row 0 on top
  std::vector<int> newWilds;  // cells (row + rows x reel) that turned wild in this free spin
  int divided = 0;            // line dividend in multiples of the bet per line
  uint64_t win = 0;           // chips: bet x divided
  bool freeGamesWon = false;
};

// The base-game window: reel by reel, top row down; a scatter reel that holds no scatter yet gets
// one when R(0, 100) < scatterPercent, every other cell a uniform normal symbol.
void DrawBaseWindow(plat::RandomSource& random, const DrawSettings& settings, IntGrid& window);

// A free spin over the window of the previous one: every cell that is not wild is drawn again,
// wild reels from normalCount + 1 values (the last the wild), the others from the normal symbols.
// Wilds stay where they are; the cells that turned wild now are listed in newWilds.
void DrawFreeWindow(plat::RandomSource& random, const DrawSettings& settings, IntGrid& window,
                    std::vector<int>& newWilds);

// Marks the special reels and flags of reelSetInfo (through the pay table's scan) and tells
// whether the window wins the free games.
bool WinsFreeGames(const DrawSettings& settings, const IntGrid& window, ReelSetInfo& reelSetInfo);

// Counts the free-game symbols (the scatter) and the bonus symbols of the window, marking their
// reels in reelSetInfo: the free games are won at the trigger count of scatters, else the bonus at
// the trigger count of bonus symbols (the free games win over the bonus).
void SpecialTriggers(const DrawSettings& settings, int bonusSymbol, const IntGrid& window, ReelSetInfo& reelSetInfo,
                     bool& freeGamesWon, bool& bonusWon);

// The line dividend of the window against the loaded pay table (runs of three or more, and the
// settings' short runs); the winning lines land in reelSetInfo.winLineList.
int LineDividend(const DrawSettings& settings, const IntGrid& window, ReelSetInfo& reelSetInfo);

// The whole base spin: window, trigger test, and the line pay when the spin does not trigger.
void BaseSpin(plat::RandomSource& random, const DrawSettings& settings, uint64_t bet, ReelSetInfo& reelSetInfo,
              SpinRecord& spin);
// The test panel's free games over a drawn base spin: scatters on the middle row of every other
// reel, no line pay, the trigger marked in reelSetInfo.
void ForceFreeGames(const DrawSettings& settings, ReelSetInfo& reelSetInfo, SpinRecord& spin);
// One free spin over spin.window (the previous free spin's, or the trigger window with its wilds
// cleared by the caller at the first one).
void FreeSpin(plat::RandomSource& random, const DrawSettings& settings, uint64_t bet, ReelSetInfo& reelSetInfo,
              SpinRecord& spin);

// The window the reels stop on in a free spin: every wild kept from an earlier spin (not in
// newWilds) shows a uniform normal symbol drawn from `filler`, under the overlay.
IntGrid StopWindow(plat::RandomSource& filler, const DrawSettings& settings, const IntGrid& window,
                   const std::vector<int>& newWilds);

// The spin statistics a machine records itself in the player's record: each switch on counts.
struct SpinStatistics {
  bool spins = false;     // SpinCount: a base spin that is neither a trigger nor a test-panel spin
  bool triggers = false;  // FreeSpinCount: a base spin that wins the free games
  bool wins = false;      // WinCount: a paying base spin below big-win size
  bool bigWins = false;   // BigWin, MegaBigWin, SuperBigWin keep the largest of their type
  bool bonuses = false;   // BonusGameCount: a base spin that wins the bonus
  bool any() const { return spins || triggers || bonuses || wins || bigWins; }
};
// What a base spin came to, for the statistics.
struct BaseSpinFacts {
  bool trigger = false;
  bool cheat = false;
  uint64_t win = 0;
  WinType type = WinType::None;
  bool bonus = false;  // won the bonus (a free-games trigger wins over it)
};
void CountBaseSpin(SpinData& stats, const SpinStatistics& counted, const BaseSpinFacts& facts);

// What a developer loop of simulated spins counts, for its caller only (no record keeps it): the
// spins and their stakes, the chips they won in all, and the features they started.
struct SimulatedSpins {
  int64_t spins = 0;
  uint64_t stake = 0;
  uint64_t won = 0;
  int64_t freeGames = 0;
  int64_t bonuses = 0;
  bool operator==(const SimulatedSpins&) const = default;
};

// The box bonus shuffle: for i from 0 to n - 1 entry i swaps with R(0, n - 3) while i < n - 3,
// with R(2, n) for the last three, so the three entries that start at the end (the game's zeros)
// never land on the first two places.
void SetRandomIndex(plat::RandomSource& random, std::vector<double>& list);

// The prize list in chips (each multiple times the total bet), shuffled as above.
std::vector<double> BoxPrizes(plat::RandomSource& random, const std::vector<double>& multiples, uint64_t totalBet);

// The total the picks reach: the entries in order up to and including the first zero.
uint64_t BoxTotal(const std::vector<double>& prizes);

}  // namespace video
