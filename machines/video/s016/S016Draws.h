#pragma once
// Machine S016's result draws, as plain functions over the family's spin record so that the reel
// machine and its maths entry run the same code: the base window read from the base strips with
// at most one free-game symbol a reel (and one bonus symbol on reels 1, 3 and 5), the free window
// from the free strips with reels 2 to 4 turning wholly wild, the check that a base strip table
// lets that read end, and the box bonus's prizes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "VideoDraws.h"
#include "VideoStrips.h"
#include "plat/random.h"
#include "S016Number.h"

namespace s016 {

// MyInfo.SlotIndex (pay table, strips, sound folder, cheats): the machine's own number.
inline constexpr int kSlotIndex = kNumber;
inline constexpr int kFreeGames = 10;
inline constexpr int kFreeSymbol = 21;
inline constexpr int kBonusSymbol = 22;
inline constexpr int kStripLength = 1000;
inline constexpr int kLines = 25;
inline const std::vector<uint64_t> kBets{
    100,     200,     300,     400,       500,       600,       700,       800,        900,       1'000,   3'000,
    5'000,   10'000,  15'000,  20'000,    25'000,    35'000,    50'000,    75'000,     100'000,   125'000, 150'000,
    250'000, 500'000, 750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};
// The box bonus's prizes in total bets, one per box: twelve prizes and three empty boxes.
inline const std::vector<double> kBoxPrizes{2, 2, 2, 5, 5, 5, 10, 10, 10, 15, 15, 20, 0, 0, 0};
// The box bonus: from its intro to the first pick, and from the end's reveal to the total panel.
inline constexpr float kBoxIntroWait = 4.5f;
inline constexpr float kBoxEndWait = 3.0f;

video::DrawSettings Draw();
video::StripSettings Strips();
// The symbols a strip table may name: 0 to 9, the wild 20, the free-game symbol 21 and the bonus
// symbol 22.
std::vector<int> StripSymbols();
std::string BaseStripResource();
std::string FreeStripResource();

// The base window from `strips` ([reel, position]): for each reel a start R(0, 1000), the rows top
// down from consecutive cells (wrapping); a free-game symbol read when the reel's window already
// holds one, or a bonus symbol on reels 1, 3 and 5 when it already holds one, is passed over for
// the next cell. The table must pass SkipRuleFault, or the read may never end.
void DrawBaseWindow(plat::RandomSource& random, const IntGrid& strips, IntGrid& window);
// The free window: for each reel a start R(0, 1000); on reels 2 to 4 R(0, 10) <= 2 turns the whole
// reel wild (its reel index - 1 appended to wildReels), else the rows read from `strips` as above
// with nothing passed over.
void DrawFreeWindow(plat::RandomSource& random, const IntGrid& strips, IntGrid& window, std::vector<int>& wildReels);

// Why a base table would let the read above run for ever (empty: it will not): reels 1, 3 and 5
// need a cell that is neither a free-game nor a bonus symbol, reels 2 and 4 one that is not a
// free-game symbol.
std::string SkipRuleFault(const IntGrid& strips);

// The whole base spin: window, triggers (the free games over the bonus, no line pay with either),
// else the line pay. bonusWon tells the bonus trigger.
void BaseSpin(plat::RandomSource& random, const IntGrid& strips, uint64_t bet, ReelSetInfo& reelSetInfo,
              video::SpinRecord& spin, bool& bonusWon);
// One free spin and its line pay; wildReels as DrawFreeWindow leaves it.
void FreeSpin(plat::RandomSource& random, const IntGrid& strips, uint64_t bet, ReelSetInfo& reelSetInfo,
              video::SpinRecord& spin, std::vector<int>& wildReels);

// The box bonus's prizes in chips, shuffled so that the first two boxes opened pay.
std::vector<double> BoxPrizes(plat::RandomSource& random, uint64_t totalBet);

// Both strip tables in their shuffled order as text (one character a cell, the base table's reels
// then the free table's), for the spin journal, and back: false, changing nothing, for text that
// is not two tables of `strips`' shape.
std::string StripsText(const IntGrid& base, const IntGrid& free);
bool ReadStripsText(std::string_view text, IntGrid& base, IntGrid& free);

}  // namespace s016
