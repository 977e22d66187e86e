#pragma once
// Machine S011's result draws, as plain functions over the family's spin record so that the reel
// machine and the maths entry run the same code: the base window from the shuffled run-length
// strips, and the free spin's drawn number of sticky wilds on reels 2 to 5.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "VideoDraws.h"
#include "VideoStrips.h"
#include "plat/random.h"
#include "S011Number.h"

namespace s011 {

// MyInfo.SlotIndex (pay table, strips, sound folder, cheats): the machine's own number.
inline constexpr int kSlotIndex = kNumber;
inline constexpr int kLines = 25;
inline const std::vector<uint64_t> kBets{
    100,     200,     300,     400,       500,       600,       700,       800,        900,       1'000,   3'000,
    5'000,   10'000,  15'000,  20'000,    25'000,    35'000,    50'000,    75'000,     100'000,   125'000, 150'000,
    250'000, 500'000, 750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};
// Weights of 1 to 12 new wilds in a free spin, out of kWildDraw; the rest of the draws add none.
inline constexpr std::array<int, 12> kWildWeights{400, 430, 200, 20, 10, 8, 7, 6, 5, 4, 3, 2};
inline constexpr int kWildDraw = 10000;
// The most wilds a series of free games places.
inline constexpr int kWildCap = 12;
inline constexpr int kFreeGames = 10;

video::DrawSettings Draw();
video::StripSettings Strips();

// The running sums of kWildWeights.
std::array<int, 12> WildSums();
// New wilds for the draw v (0 .. kWildDraw - 1): k + 1 for the first running sum above v, 0 past them.
int WildCount(int v);

// Places up to `count` wilds on reels 2 to 5 of `window`, one at a time: a row R(0, rows) and a
// reel R(1, reels) drawn again while that cell is wild; placement ends once `placed` (the
// series' count so far) reaches kWildCap or no cell of those reels is free. Each new wild's cell
// (row + rows x reel) is appended to newWilds.
void PlaceWilds(plat::RandomSource& random, const video::DrawSettings& settings, IntGrid& window, int count,
                int& placed, std::vector<int>& newWilds);

// The base spin: the window drawn from `strips` ([reel, position], shuffled by the caller), the
// trigger test and, without a trigger, the line pay.
void BaseSpin(plat::RandomSource& random, const video::DrawSettings& settings,
              const video::StripSettings& stripSettings, const IntGrid& strips, uint64_t bet, ReelSetInfo& reelSetInfo,
              video::SpinRecord& spin);

// A free spin over spin.window: the wild count and its placement, then every cell that is not
// wild drawn again from the normal symbols, reel by reel, top down; then the line pay.
void FreeSpin(plat::RandomSource& random, const video::DrawSettings& settings, uint64_t bet, int& placed,
              ReelSetInfo& reelSetInfo, video::SpinRecord& spin);

}  // namespace s011
class MachineMaths;
namespace s011 {
// The wilds the maths entry's state placed over all its free games (0 for another entry's state).
int64_t WildsPlaced(const ::MachineMaths& maths);

}  // namespace s011
