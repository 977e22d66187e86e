/*
 * Plays S022's spins as plain functions that keep no state: the strips, window, ReelSetInfo and
 * HoldGame belong to the caller and are changed in place, while pays come from the table PayTable
 * has loaded. A base spin runs from BaseSpin through DrawBaseWindow and StartsHoldGame to
 * WaysDividend and WaysWin. A hold game repeats DrawHoldSpin and SettleHoldSpin until HoldGoesOn
 * is false, then HoldTotal prices it. The draws share the source passed in, so changing their
 * order or number changes what a given random sequence produces.
 */
#include "S022Draws.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/paytable/PayTable.h"

namespace s022 {

std::string StripResource() { return fmt::format("Json/Slot_Reel_Stript_Info/ReelStript_Info_{}", kSlotIndex); }

std::vector<int> StripSymbols() {
  std::vector<int> symbols;
  for (int s = 0; s <= 8; ++s) symbols.push_back(s);
  for (int s : {kWild, kFreeSymbol, kBonusSymbol}) symbols.push_back(s);
  return symbols;
}

video::StripSettings Strips(const std::array<int, kReels>& blankCounts) {
  std::vector<int> usable;
  for (int blank : blankCounts) usable.push_back(kStripLength - blank);
  return {.length = kStripLength,
          .usable = kStripLength,
          .reelUsable = usable,
          .skipSymbol = kFreeSymbol,
          .skipReels = {true, false, true, false, true}};
}

// The last field is the top bet per thousandth: 15,000,000 / 1000 = 15,000 chips.
PayTableRules PayRules() { return PayTableRules{9, {}, 3, *std::max_element(kBets.begin(), kBets.end()) / 1000}; }

std::string WaysPayFault() {
  const int maxPay = PayTable::MaxLinePay(kWays, PayRules().maxBetPerLine);
  for (const auto& [key, pay] : PayTable::GetDicPayTable())
    if (pay > maxPay)
      return fmt::format(
          "Json/Slot_Win_Info/SymbolWin_Info{}: the pay {} of key {} is above {}, the most 243 ways can "
          "pay at once",
          kSlotIndex, pay, key, maxPay);
  return {};
}

void DrawBaseWindow(plat::RandomSource& random, const video::StripSettings& settings, IntGrid& strips,
                    IntGrid& window) {
  if (window.rows() != kRows || window.cols() != kReels) window = IntGrid(kRows, kReels);
  video::ShuffleStrips(random, settings, strips);
  video::DrawStripWindow(random, settings, strips, window);
}

bool StartsHoldGame(const IntGrid& window, ReelSetInfo& reelSetInfo) {
  return PayTable::CheckAllSpecialSymbol(window, reelSetInfo, kFreeSymbol, kBonusSymbol, kJackpotSymbol) >=
         kTriggerCount;
}

int WaysDividend(const IntGrid& window, ReelSetInfo& reelSetInfo) {
  reelSetInfo.winLineList.clear();
  return PayTable::CheckPayout(reelSetInfo, window);
}

uint64_t WaysWin(uint64_t totalBet, int divided) {
  // The test also keeps a negative dividend from becoming a huge unsigned number in the cast. At a
  // bet of 1,000 a dividend of 55 gives 55 chips; the bets in kBets are multiples of 1,000, so
  // nothing is truncated for them.
  return divided <= 0 ? 0 : totalBet * static_cast<uint64_t>(divided) / 1000;
}

void BaseSpin(plat::RandomSource& random, const video::StripSettings& settings, IntGrid& strips, uint64_t totalBet,
              ReelSetInfo& reelSetInfo, BaseResult& result) {
  DrawBaseWindow(random, settings, strips, result.window);
  result.divided = 0;
  reelSetInfo.divided = 0;
  reelSetInfo.winLineList.clear();
  result.holdGame = StartsHoldGame(result.window, reelSetInfo);
  // On a trigger divided stays at the 0 set above, which is what makes WaysWin return 0.
  if (!result.holdGame) result.divided = WaysDividend(result.window, reelSetInfo);
  result.win = WaysWin(totalBet, result.divided);
}

void ForceHoldGame(ReelSetInfo& reelSetInfo, BaseResult& result) {
  for (int reel = 0; reel < kReels; reel += 2) result.window(1, reel) = kFreeSymbol;
  reelSetInfo.winLineList.clear();
  // Called for the reel marks it leaves in reelSetInfo; the count is ignored.
  StartsHoldGame(result.window, reelSetInfo);
  result.holdGame = true;
  result.divided = 0;
  result.win = 0;
}

// The first band above a decides: 69 gives 1, 70 gives 2, 199 gives 6 and 200 gives 0, so a cell
// fills on 200 of 1000 draws.
int CoinValue(int a) {
  for (size_t k = 0; k < kCoinBands.size(); ++k)
    if (a < kCoinBands[k]) return kCoinValues[k];
  return 0;
}

int CoinWorth(int value) {
  switch (value) {
    case 5:
      return 7;
    case 6:
      return 10;
    default:
      return value;
  }
}

// One draw settles both the outcome and the layout: 30 in 100 add a total bet, 50 double and 20
// triple. The inner thresholds halve each range to swap the two other buttons; a = 60 doubles with
// order {1, 2, 0}.
Pick DrawPick(plat::RandomSource& random, uint64_t totalBet) {
  Pick pick;
  const int a = random.RangeInt(0, 100);
  if (a < 30) {
    pick.dividend = totalBet;
    pick.order = a < 15 ? std::array<int, 3>{0, 1, 2} : std::array<int, 3>{0, 2, 1};
  } else if (a < 80) {
    pick.multi = 2;
    pick.order = a < 55 ? std::array<int, 3>{1, 0, 2} : std::array<int, 3>{1, 2, 0};
  } else {
    pick.multi = 3;
    pick.order = a < 90 ? std::array<int, 3>{2, 0, 1} : std::array<int, 3>{2, 1, 0};
  }
  return pick;
}

int DrawHoldSpin(plat::RandomSource& random, HoldGame& game) {
  int added = 0;
  for (int& cell : game.cells) {
    if (cell > 0) continue;
    cell = CoinValue(random.RangeInt(0, 1000));
    if (cell > 0) ++added;
  }
  return added;
}

void SettleHoldSpin(HoldGame& game, int newCoins) {
  ++game.spinsPlayed;
  // With 7 left, two new coins make 7 + 2 - 1 = 8.
  game.spinsLeft += newCoins - 1;
  if (FullGrid(game)) game.spinsLeft = 0;
}

bool FullGrid(const HoldGame& game) {
  for (int cell : game.cells)
    if (cell <= 0) return false;
  return true;
}

bool HoldGoesOn(const HoldGame& game) { return !FullGrid(game) && game.spinsLeft > 0; }

uint64_t HoldSum(const HoldGame& game) {
  uint64_t sum = 0;
  for (int cell : game.cells) sum += static_cast<uint64_t>(CoinWorth(cell));
  return sum;
}

// The pick counts only on a full grid. For a sum of 20 at a bet of 1,000, doubling gives 40,000
// and the added total bet gives 21,000.
uint64_t HoldTotal(const HoldGame& game, const Pick& pick, uint64_t totalBet) {
  const uint64_t sum = HoldSum(game);
  return FullGrid(game) ? pick.dividend + pick.multi * sum * totalBet : sum * totalBet;
}

// At least one spin is played, and at most 21: the 7 at the start plus one for each of up to 14
// coins that leave the grid short of full.
HoldOutcome PlayHoldGame(plat::RandomSource& random, uint64_t totalBet) {
  const Pick pick = DrawPick(random, totalBet);
  HoldGame game;
  do {
    SettleHoldSpin(game, DrawHoldSpin(random, game));
  } while (HoldGoesOn(game));
  return HoldOutcome{HoldTotal(game, pick, totalBet), FullGrid(game), game.spinsPlayed};
}

SimulatedSpin PlaySimulatedWindow(plat::RandomSource& random, IntGrid& window, ReelSetInfo& reelSetInfo) {
  SimulatedSpin spin;
  int free = 0;
  bool bonus = false;
  for (int cell : window.cells()) {
    free += cell == kFreeSymbol;
    bonus = bonus || cell == kBonusSymbol;
  }
  if (free >= kTriggerCount) {
    spin.kind = SimulatedSpin::Kind::Hold;
    window = IntGrid(window.rows(), window.cols(), 0);
    // A new value raises spinsLeft inside the loop, so the spins played come to 5 plus the cells
    // filled. A full window doesn't end the loop; the spins left then draw nothing.
    for (int spinsLeft = kSimulatorHoldSpins; spinsLeft > 0; --spinsLeft) {
      ++spin.holdSpins;
      for (int row = 0; row < window.rows(); ++row)
        for (int reel = 0; reel < window.cols(); ++reel) {
          int& cell = window(row, reel);
          if (cell > 0) continue;
          const int a = random.RangeInt(0, 10000);
          // Testing cell == 0 stops at the first band above a: 757 gives 1, 758 gives 2, and 900
          // or more leaves the cell empty.
          for (size_t k = 0; k < kSimulatorCoinBands.size() && cell == 0; ++k)
            if (a < kSimulatorCoinBands[k]) cell = kSimulatorCoinValues[k];
          if (cell == 0) continue;
          ++spinsLeft;
          spin.value += static_cast<uint64_t>(cell);
        }
    }
  } else if (bonus) {
    spin.kind = SimulatedSpin::Kind::Sum;
    for (int cell : window.cells())
      if (cell > 40) spin.value += static_cast<uint64_t>(cell - 40);
  } else {
    spin.value = static_cast<uint64_t>(std::max(WaysDividend(window, reelSetInfo), 0));
  }
  return spin;
}

SimulatedSpin SimulateSpin(plat::RandomSource& random, const video::StripSettings& settings, IntGrid& strips,
                           IntGrid& window, ReelSetInfo& reelSetInfo) {
  DrawBaseWindow(random, settings, strips, window);
  return PlaySimulatedWindow(random, window, reelSetInfo);
}

}  // namespace s022
