#pragma once
// Machine S022's result draws and evaluation, as plain functions that the reel machines and the
// maths entry call alike, every outcome drawn from the random source given (the result stream in
// the game): the base window from the five strips reshuffled before every spin, scored as all 243
// ways in thousandths of the total bet; the trigger of the hold-and-respin game; and the hold game
// itself on fifteen one-cell reels, with the pick that ends a full grid.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "VideoStrips.h"
#include "plat/random.h"
#include "S022Number.h"

namespace s022 {

// MyInfo.SlotIndex (pay table, strips, sound folder, cheats): the machine's own number.
inline constexpr int kSlotIndex = kNumber;
inline constexpr int kRows = 3;
inline constexpr int kReels = 5;
inline constexpr int kWays = 243;
inline constexpr int kStripLength = 2000;
inline constexpr int kWild = 20;
inline constexpr int kFreeSymbol = 21;
inline constexpr int kBonusSymbol = 22;
inline constexpr int kJackpotSymbol = 23;
inline constexpr int kTriggerCount = 3;
// Cells at the end of each reel's strip that take no part in shuffles and draws.
inline constexpr std::array<int, kReels> kBlankCounts{0, 0, 0, 0, 0};
inline const std::vector<uint64_t> kBets{1'000,     2'000,     3'000,     5'000,      10'000,    15'000,
                                         20'000,    25'000,    35'000,    50'000,     75'000,    100'000,
                                         125'000,   150'000,   250'000,   500'000,    750'000,   1'000'000,
                                         2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};

// The hold game.
inline constexpr int kHoldCells = 15;
inline constexpr int kHoldSpins = 7;
// The coin bands, cumulative out of 1000, and the value each band gives; a draw at or above the
// last band leaves the cell empty.
inline constexpr std::array<int, 7> kCoinBands{70, 120, 150, 170, 185, 195, 200};
inline constexpr std::array<int, 7> kCoinValues{1, 2, 3, 4, 5, 5, 6};

std::string StripResource();
// The symbols a strip table may name: 0 to 8, the wild, the free symbol and the bonus symbol.
std::vector<int> StripSymbols();
// The strips' settings for the given blank counts: usable length 2000 - blank a reel, and on
// reels 1, 3 and 5 a second free symbol in one window passed over.
video::StripSettings Strips(const std::array<int, kReels>& blankCounts = kBlankCounts);

// What the pay table is checked against: the pays of symbols 0 to 8 for runs of 3 to 5, each in
// range at the top bet (pays are thousandths of the total bet, so a way pays at most the top bet
// per thousandth).
PayTableRules PayRules();
// After the checked load: a pay above what all 243 ways may pay at once at the top bet, named by
// resource and key; empty when every pay is in range.
std::string WaysPayFault();

// The base window ([row, reel]) from strips shuffled in place first, as every base spin does.
void DrawBaseWindow(plat::RandomSource& random, const video::StripSettings& settings, IntGrid& strips, IntGrid& window);
// Whether the window starts the hold game: three or more free, bonus or jackpot cells (marking
// their reels in reelSetInfo).
bool StartsHoldGame(const IntGrid& window, ReelSetInfo& reelSetInfo);
// The 243-ways dividend in thousandths of the total bet over the loaded pay table; the winning
// ways land in reelSetInfo.winLineList.
int WaysDividend(const IntGrid& window, ReelSetInfo& reelSetInfo);
// Chips for a dividend: totalBet x divided / 1000, truncated.
uint64_t WaysWin(uint64_t totalBet, int divided);

struct BaseResult {
  IntGrid window;
  int divided = 0;
  uint64_t win = 0;
  bool holdGame = false;
};
// The whole base spin: shuffle, window, trigger (which pays nothing), else the ways pay.
void BaseSpin(plat::RandomSource& random, const video::StripSettings& settings, IntGrid& strips, uint64_t totalBet,
              ReelSetInfo& reelSetInfo, BaseResult& result);

// The test panel's hold game on a drawn spin: the free symbol on the middle row of reels 1, 3 and
// 5, the trigger marked without the count test, nothing paid.
void ForceHoldGame(ReelSetInfo& reelSetInfo, BaseResult& result);

// A coin band draw a (0 .. 999) as a cell value: 1 to 6, or 0 for an empty cell.
int CoinValue(int a);
// What a cell value counts in the sum: 5 counts 7, 6 counts 10, the others themselves.
int CoinWorth(int value);

// The pick drawn as the game starts: the outcome the player gets and the order the three
// buttons show (order[0] the outcome: 0 adds a total bet, 1 doubles, 2 triples).
struct Pick {
  uint64_t dividend = 0;
  uint64_t multi = 1;
  std::array<int, 3> order{0, 1, 2};
};
Pick DrawPick(plat::RandomSource& random, uint64_t totalBet);

// One hold game's grid and spins left.
struct HoldGame {
  std::array<int, kHoldCells> cells{};  // 0 empty, else the coin value (held)
  int spinsLeft = kHoldSpins;
  int spinsPlayed = 0;
};
// One hold spin's draw: every empty cell, in cell order, takes CoinValue(R(0, 1000)); filled cells
// keep theirs. Returns the new coins.
int DrawHoldSpin(plat::RandomSource& random, HoldGame& game);
// A spin's result: the spin costs one and every new coin adds one; a full grid ends the spins.
void SettleHoldSpin(HoldGame& game, int newCoins);
bool FullGrid(const HoldGame& game);
// Whether the game goes on to another spin.
bool HoldGoesOn(const HoldGame& game);
// The sum of the grid's worths.
uint64_t HoldSum(const HoldGame& game);
// The game's total in chips: with a full grid the pick's dividend + multi x sum x totalBet, else
// sum x totalBet.
uint64_t HoldTotal(const HoldGame& game, const Pick& pick, uint64_t totalBet);

struct HoldOutcome {
  uint64_t total = 0;
  bool fullGrid = false;
  int spins = 0;
};
// A whole hold game from an empty grid: the pick drawn first, then the spins.
HoldOutcome PlayHoldGame(plat::RandomSource& random, uint64_t totalBet);

// The set-up simulator: spins played as the machine opens, before its intro moves, each on the
// live strips (shuffled as a spin shuffles them) and the result stream, its results thrown away.
inline constexpr int kSetUpSimulatorSpins = 100'000;
// Its hold game: the window cleared, 5 spins, every empty cell drawing R(0, 10000) against the
// cumulated bands for the values 1, 2, 3, 4, 5, 7 and 10 (a draw at or above the last band leaves
// it empty), every new value one spin more.
inline constexpr int kSimulatorHoldSpins = 5;
inline constexpr std::array<int, 7> kSimulatorCoinBands{758, 838, 866, 884, 893, 899, 900};
inline constexpr std::array<int, 7> kSimulatorCoinValues{1, 2, 3, 4, 5, 7, 10};

struct SimulatedSpin {
  enum class Kind { Hold, Sum, Evaluated };
  Kind kind = Kind::Evaluated;
  // The hold game's sum of values, the sum of (symbol - 40), or the ways' dividend.
  uint64_t value = 0;
  int holdSpins = 0;  // spins the hold game played
};
// One simulated spin's play of its drawn window: three or more free symbols clear it for the
// hold game; else a bonus symbol sums (symbol - 40) over the cells above 40; else the ways are
// evaluated (the winning ways land in reelSetInfo).
SimulatedSpin PlaySimulatedWindow(plat::RandomSource& random, IntGrid& window, ReelSetInfo& reelSetInfo);
// One whole simulated spin: the strips shuffled in place, a window drawn from them, and played.
SimulatedSpin SimulateSpin(plat::RandomSource& random, const video::StripSettings& settings, IntGrid& strips,
                           IntGrid& window, ReelSetInfo& reelSetInfo);

}  // namespace s022
