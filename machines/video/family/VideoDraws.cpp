/*
 * Draws the windows of base and free spins, tests them for triggers and turns the line dividend
 * into chips, working on data the caller passes in. BaseSpin fills a SpinRecord afresh, while
 * FreeSpin draws over the window already in the record, so the caller must hand back the previous
 * window for its wilds to stay. Counts and pays come from PayTable, which also marks ReelSetInfo.
 * The order and number of draws decide what a given random stream yields, so moving a draw changes
 * the results. Box prizes and the spin statistics are worked out here too.
 */
#include "VideoDraws.h"

#include <utility>

#include "engine/paytable/PayTable.h"

namespace video {
namespace {

// A reel beyond the end of the list counts as off, so an empty list turns the feature off on every
// reel.
bool On(const std::vector<bool>& reels, int reel) {
  return reel >= 0 && reel < static_cast<int>(reels.size()) && reels[static_cast<size_t>(reel)];
}

}  // namespace

void DrawBaseWindow(plat::RandomSource& random, const DrawSettings& settings, IntGrid& window) {
  if (window.rows() != settings.rows || window.cols() != settings.reels)
    window = IntGrid(settings.rows, settings.reels);
  for (int i = 0; i < settings.reels; ++i) {
    bool hasScatter = false;
    const bool scatterReel = On(settings.scatterReels, i);
    for (int j = 0; j < settings.rows; ++j) {
      // The scatter roll comes before the symbol draw and stops once the reel has its scatter. At
      // 10 percent and three rows a reel holds one with chance 1 - 0.9^3, about 27 percent.
      if (scatterReel && !hasScatter && random.RangeInt(0, 100) < settings.scatterPercent) {
        window(j, i) = settings.scatter;
        hasScatter = true;
      } else {
        window(j, i) = random.RangeInt(0, settings.normalCount);
      }
    }
  }
}

void DrawFreeWindow(plat::RandomSource& random, const DrawSettings& settings, IntGrid& window,
                    std::vector<int>& newWilds) {
  if (window.rows() != settings.rows || window.cols() != settings.reels)
    window = IntGrid(settings.rows, settings.reels);
  newWilds.clear();
  for (int i = 0; i < settings.reels; ++i) {
    const bool wildReel = On(settings.wildReels, i);
    for (int j = 0; j < settings.rows; ++j) {
      if (window(j, i) == settings.wild) continue;
      // With normalCount 10 a wild reel draws 0 to 10 and 10 turns into the wild; another reel
      // draws 0 to 9 and cannot reach that branch.
      const int v = random.RangeInt(0, settings.normalCount + (wildReel ? 1 : 0));
      if (v == settings.normalCount) {
        window(j, i) = settings.wild;
        // Reel 2, row 1 of three rows is cell 7. StopWindow rebuilds the same number, so the two
        // must change together.
        newWilds.push_back(i * settings.rows + j);
      } else {
        window(j, i) = v;
      }
    }
  }
}

bool WinsFreeGames(const DrawSettings& settings, const IntGrid& window, ReelSetInfo& reelSetInfo) {
  // The machines pass their bonus and jackpot numbers too; none of them is ever drawn here.
  return PayTable::CheckAllSpecialSymbol(window, reelSetInfo, settings.scatter, 22, 23) >= settings.triggerCount;
}

void SpecialTriggers(const DrawSettings& settings, int bonusSymbol, const IntGrid& window, ReelSetInfo& reelSetInfo,
                     bool& freeGamesWon, bool& bonusWon) {
  int free = 0;
  int bonus = 0;
  int jackpot = 0;
  PayTable::CheckAllSpecialSymbol(window, reelSetInfo, settings.scatter, bonusSymbol, 23, free, bonus, jackpot);
  freeGamesWon = free >= settings.triggerCount;
  bonusWon = !freeGamesWon && bonus >= settings.triggerCount;
}

int LineDividend(const DrawSettings& settings, const IntGrid& window, ReelSetInfo& reelSetInfo) {
  return PayTable::CheckEtcPayout(reelSetInfo, window, settings.etcSymbols, settings.etcSameCount);
}

void BaseSpin(plat::RandomSource& random, const DrawSettings& settings, uint64_t bet, ReelSetInfo& reelSetInfo,
              SpinRecord& spin) {
  DrawBaseWindow(random, settings, spin.window);
  spin.newWilds.clear();
  spin.divided = 0;
  // A triggering spin skips LineDividend, so without this the lines of an earlier spin would stay
  // in the list.
  reelSetInfo.winLineList.clear();
  spin.freeGamesWon = WinsFreeGames(settings, spin.window, reelSetInfo);
  if (!spin.freeGamesWon) spin.divided = LineDividend(settings, spin.window, reelSetInfo);
  spin.win = bet * static_cast<uint64_t>(spin.divided);
}

void ForceFreeGames(const DrawSettings& settings, ReelSetInfo& reelSetInfo, SpinRecord& spin) {
  // On five reels this fills 0, 2 and 4, which meets the default trigger count of three. The
  // window needs at least two rows.
  for (int reel = 0; reel < spin.window.cols(); reel += 2) spin.window(1, reel) = settings.scatter;
  reelSetInfo.winLineList.clear();
  spin.divided = 0;
  spin.win = 0;
  WinsFreeGames(settings, spin.window, reelSetInfo);
  spin.freeGamesWon = true;
}

void FreeSpin(plat::RandomSource& random, const DrawSettings& settings, uint64_t bet, ReelSetInfo& reelSetInfo,
              SpinRecord& spin) {
  DrawFreeWindow(random, settings, spin.window, spin.newWilds);
  spin.freeGamesWon = false;
  spin.divided = LineDividend(settings, spin.window, reelSetInfo);
  spin.win = bet * static_cast<uint64_t>(spin.divided);
}

IntGrid StopWindow(plat::RandomSource& filler, const DrawSettings& settings, const IntGrid& window,
                   const std::vector<int>& newWilds) {
  // Works on a copy: the caller's window keeps its wilds for the next free spin, and only cells
  // with an older wild take a draw from filler.
  IntGrid stop = window;
  for (int i = 0; i < stop.cols(); ++i)
    for (int j = 0; j < stop.rows(); ++j) {
      if (stop(j, i) != settings.wild) continue;
      const int cell = i * settings.rows + j;
      bool isNew = false;
      for (int w : newWilds) isNew = isNew || w == cell;
      if (!isNew) stop(j, i) = filler.RangeInt(0, settings.normalCount);
    }
  return stop;
}

void SetRandomIndex(plat::RandomSource& random, std::vector<double>& list) {
  const int n = static_cast<int>(list.size());
  if (n < 3) return;
  for (int i = 0; i < n; ++i) {
    // With 12 entries, places 0 to 8 first swap among themselves, then 9, 10 and 11 each swap with
    // a place from 2 to 11.
    const int j = i < n - 3 ? random.RangeInt(0, n - 3) : random.RangeInt(2, n);
    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
}

std::vector<double> BoxPrizes(plat::RandomSource& random, const std::vector<double>& multiples, uint64_t totalBet) {
  std::vector<double> prizes;
  prizes.reserve(multiples.size());
  for (double m : multiples) prizes.push_back(m * static_cast<double>(totalBet));
  SetRandomIndex(random, prizes);
  return prizes;
}

uint64_t BoxTotal(const std::vector<double>& prizes) {
  uint64_t total = 0;
  for (double p : prizes) {
    // Fractions are cut entry by entry: 12.5 adds 12, while 0.5 becomes 0 and ends the count just
    // as a real zero does.
    const uint64_t v = static_cast<uint64_t>(p);
    total += v;
    if (v == 0) break;
  }
  return total;
}

}  // namespace video

namespace video {

// The tests run in order of precedence, so a spin is counted as one kind only. A spin of a big-win
// type stays out of WinCount even when bigWins is off.
void CountBaseSpin(SpinData& stats, const SpinStatistics& counted, const BaseSpinFacts& facts) {
  if (facts.cheat) return;
  if (facts.trigger) {
    if (counted.triggers) ++stats.FreeSpinCount;
    return;
  }
  if (facts.bonus) {
    if (counted.bonuses) ++stats.BonusGameCount;
    return;
  }
  if (counted.spins) ++stats.SpinCount;
  uint64_t* record = facts.type == WinType::BigWin        ? &stats.BigWin
                     : facts.type == WinType::MegaBigWin  ? &stats.MegaBigWin
                     : facts.type == WinType::SuperBigWin ? &stats.SuperBigWin
                                                          : nullptr;
  if (record) {
    if (counted.bigWins && *record < facts.win) *record = facts.win;
  } else if (counted.wins && facts.win > 0) {
    ++stats.WinCount;
  }
}

}  // namespace video
