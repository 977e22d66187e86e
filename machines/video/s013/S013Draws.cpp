/*
 * Draws the spin results: a window is filled cell by cell from the given random source, then
 * checked for triggers and line pay, and the outcome is left in the caller's Spin and ReelSetInfo.
 * Both are reused between calls, so the spin functions reset what an earlier spin left. The
 * forcing functions rewrite a window already drawn, and hiding the wilds works on a copy.
 */
#include "S013Draws.h"

#include "engine/paytable/PayTable.h"

namespace s013 {

video::DrawSettings Draw() {
  // The reel flags match the limits written into the draws below (i <= 2 for free-game symbols, i
  // >= 1 for wilds), so change them together.
  return {.scatterReels = {true, true, true, false, false},
          .wildReels = {false, true, true, true, true},
          .etcSymbols = {7, 8, 9}};
}

namespace {

void Size(const video::DrawSettings& settings, IntGrid& window) {
  if (window.rows() != settings.rows || window.cols() != settings.reels)
    window = IntGrid(settings.rows, settings.reels);
}

}  // namespace

void DrawBaseWindow(plat::RandomSource& random, const video::DrawSettings& settings, IntGrid& window,
                    std::vector<int>& wilds) {
  Size(settings, window);
  wilds.clear();
  for (int i = 0; i < settings.reels; ++i) {
    bool hasFree = false;
    bool hasBonus = false;
    for (int j = 0; j < settings.rows; ++j) {
      // The conditions short-circuit, so a cell uses one to four random numbers, and reordering
      // them changes both the odds and the later cells. On reel 2, for example, a wild comes in
      // 95% x 1/20 = 4.75% of cells while no free-game symbol has landed there.
      if (i <= 2 && !hasFree && random.RangeInt(0, 100) < 5) {
        window(j, i) = kFreeSymbol;
        hasFree = true;
      } else if (i % 2 == 0 && !hasBonus && random.RangeInt(0, 100) < 5) {
        window(j, i) = kBonusSymbol;
        hasBonus = true;
      } else if (i >= 1 && random.RangeInt(0, 20) == 0) {
        window(j, i) = settings.wild;
        // With three rows, the bottom cell of reel 5 is 2 + 3 x 4 = 14.
        wilds.push_back(j + settings.rows * i);
      } else {
        window(j, i) = random.RangeInt(0, settings.normalCount);
      }
    }
  }
}

void DrawFreeWindow(plat::RandomSource& random, const video::DrawSettings& settings, IntGrid& window,
                    std::vector<int>& wilds) {
  Size(settings, window);
  wilds.clear();
  for (int i = 0; i < settings.reels; ++i)
    for (int j = 0; j < settings.rows; ++j) {
      // Two values of ten, 0 and 1, give a wild: 20% a cell, against one in twenty in the base
      // draw.
      if (i >= 1 && random.RangeInt(0, 10) <= 1) {
        window(j, i) = settings.wild;
        wilds.push_back(j + settings.rows * i);
      } else {
        window(j, i) = random.RangeInt(0, settings.normalCount);
      }
    }
}

void BaseSpin(plat::RandomSource& random, const video::DrawSettings& settings, uint64_t bet, ReelSetInfo& reelSetInfo,
              Spin& spin) {
  video::SpinRecord& r = spin.record;
  s013::DrawBaseWindow(random, settings, r.window, r.newWilds);
  r.divided = 0;
  reelSetInfo.winLineList.clear();
  video::SpecialTriggers(settings, kBonusSymbol, r.window, reelSetInfo, r.freeGamesWon, spin.bonusWon);
  // A triggering spin skips the line pay, so divided stays 0 and so does the win.
  if (!r.freeGamesWon && !spin.bonusWon) r.divided = video::LineDividend(settings, r.window, reelSetInfo);
  r.win = bet * static_cast<uint64_t>(r.divided);
}

void FreeSpin(plat::RandomSource& random, const video::DrawSettings& settings, uint64_t bet, ReelSetInfo& reelSetInfo,
              Spin& spin) {
  video::SpinRecord& r = spin.record;
  s013::DrawFreeWindow(random, settings, r.window, r.newWilds);
  // The free window holds no trigger symbols, so flags left by the base spin must be cleared here.
  r.freeGamesWon = false;
  spin.bonusWon = false;
  reelSetInfo.winLineList.clear();
  r.divided = video::LineDividend(settings, r.window, reelSetInfo);
  r.win = bet * static_cast<uint64_t>(r.divided);
}

namespace {

void Force(ReelSetInfo& reelSetInfo, Spin& spin, int symbol, const std::vector<int>& reels) {
  video::SpinRecord& r = spin.record;
  // With symbol 21, a reel showing 21, 5, 21 becomes 0, 21, 0.
  for (int reel : reels)
    for (int row = 0; row < r.window.rows(); ++row)
      r.window(row, reel) = row == 1 ? symbol : (r.window(row, reel) == symbol ? 0 : r.window(row, reel));
  reelSetInfo.winLineList.clear();
  r.divided = 0;
  r.win = 0;
  int free = 0;
  int bonus = 0;
  int jackpot = 0;
  PayTable::CheckAllSpecialSymbol(r.window, reelSetInfo, kFreeSymbol, kBonusSymbol, 23, free, bonus, jackpot);
  // The flags follow the forced symbol, not the counts above, so a bonus the drawn spin had won is
  // dropped when free games are forced.
  r.freeGamesWon = symbol == kFreeSymbol;
  spin.bonusWon = symbol == kBonusSymbol;
}

}  // namespace

void ForceFree(const video::DrawSettings&, ReelSetInfo& reelSetInfo, Spin& spin) {
  Force(reelSetInfo, spin, kFreeSymbol, {0, 1, 2});
}

void ForceBonus(const video::DrawSettings&, ReelSetInfo& reelSetInfo, Spin& spin) {
  Force(reelSetInfo, spin, kBonusSymbol, {0, 2, 4});
}

// The window passed in keeps its wilds for the pay and the reveal; filler advances by one number
// per wild.
IntGrid HideWilds(plat::RandomSource& filler, const video::DrawSettings& settings, const IntGrid& window) {
  IntGrid shown = window;
  for (int i = 0; i < shown.cols(); ++i)
    for (int j = 0; j < shown.rows(); ++j)
      if (shown(j, i) == settings.wild) shown(j, i) = filler.RangeInt(0, settings.normalCount);
  return shown;
}

// Three of the fifteen entries are zero, so a game ends by the thirteenth pick at the latest.
std::vector<double> FishPrizes(plat::RandomSource& random, uint64_t totalBet) {
  return video::BoxPrizes(random, kFishPrizes, totalBet);
}

}  // namespace s013
