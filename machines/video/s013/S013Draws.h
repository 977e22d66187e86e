#pragma once
// Machine S013's result draws, as plain functions over the family's spin record so that the reel
// machine and the maths entry run the same code: the base window drawn cell by cell with its
// free-game and bonus symbols and its wilds, the free spin's window with more wilds, the window the
// reels stop on with the wilds hidden, and the fish bonus's prizes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "VideoDraws.h"
#include "plat/random.h"
#include "S013Number.h"

namespace s013 {

// MyInfo.SlotIndex (pay table, sound folder, cheats): the machine's own number.
inline constexpr int kSlotIndex = kNumber;
inline constexpr int kLines = 25;
inline constexpr int kFreeGames = 10;
inline constexpr int kFreeSymbol = 21;
inline constexpr int kBonusSymbol = 22;
// The ledger's name of the fish bonus's credits.
inline constexpr std::string_view kFishBonus = "fish bonus";
inline const std::vector<uint64_t> kBets{1'000,   5'000,     10'000,    15'000,    20'000,    25'000,     35'000,
                                         50'000,  75'000,    100'000,   125'000,   150'000,   250'000,    500'000,
                                         750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};
// The fish bonus's prizes in total bets: twelve prizes and three empty fish.
inline const std::vector<double> kFishPrizes{0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1.5, 2, 2, 3, 4.5, 0, 0, 0};

video::DrawSettings Draw();

// One spin's outcome: the family's record (newWilds: every wild cell of the window, row + rows x
// reel) and whether it won the fish bonus.
struct Spin {
  video::SpinRecord record;
  bool bonusWon = false;
};

// The base window, reel by reel, top row down; the first rule that hits decides a cell: on reels 1
// to 3 without a free-game symbol yet, R(0, 100) < 5 gives one; on reels 1, 3 and 5 without a
// bonus symbol yet, R(0, 100) < 5 gives one; on reels 2 to 5, R(0, 20) == 0 gives a wild; else a
// uniform normal symbol.
void DrawBaseWindow(plat::RandomSource& random, const video::DrawSettings& settings, IntGrid& window,
                    std::vector<int>& wilds);
// The free window: on reels 2 to 5 R(0, 10) <= 1 gives a wild, every other cell a normal symbol.
void DrawFreeWindow(plat::RandomSource& random, const video::DrawSettings& settings, IntGrid& window,
                    std::vector<int>& wilds);

// The whole base spin: window, triggers (free games over the bonus), the line pay without one.
void BaseSpin(plat::RandomSource& random, const video::DrawSettings& settings, uint64_t bet, ReelSetInfo& reelSetInfo,
              Spin& spin);
// One free spin and its line pay.
void FreeSpin(plat::RandomSource& random, const video::DrawSettings& settings, uint64_t bet, ReelSetInfo& reelSetInfo,
              Spin& spin);
// The test panel's outcomes over a drawn base spin, without line pay: free-game symbols on the
// middle row of reels 1 to 3, or bonus symbols on the middle row of reels 1, 3 and 5; another one
// drawn on such a reel becomes symbol 0, so each reel holds one.
void ForceFree(const video::DrawSettings& settings, ReelSetInfo& reelSetInfo, Spin& spin);
void ForceBonus(const video::DrawSettings& settings, ReelSetInfo& reelSetInfo, Spin& spin);

// The window the reels stop on: every wild shows a uniform normal symbol drawn from `filler`.
IntGrid HideWilds(plat::RandomSource& filler, const video::DrawSettings& settings, const IntGrid& window);

// The fish bonus's prizes in chips, shuffled so the first two picks pay, and the total the picks
// reach (up to and including the first empty fish).
std::vector<double> FishPrizes(plat::RandomSource& random, uint64_t totalBet);

}  // namespace s013
