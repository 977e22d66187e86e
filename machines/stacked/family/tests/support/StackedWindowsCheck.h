#pragma once
// The line evaluator against the engine's walk over every window whose reels each show one symbol
// in all their rows (the free machines' windows), drawn from a small alphabet of symbols with
// wilds, specials and blanks among them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "StackedDraws.h"
#include "plat/random.h"

namespace stacked_test {

struct StackedWindowsSeen {
  int windows = 0;
  int paid = 0;
  int paidWithWild = 0;
};

// The engine's walk of the settings' rule: PayTable::CheckPayout, or CheckEtcPayout with the
// settings' short runs.
inline int WalkPay(const stacked::DrawSettings& settings, ReelSetInfo& info, const IntGrid& window) {
  return settings.checkPayout ? PayTable::CheckPayout(info, window)
                              : PayTable::CheckEtcPayout(info, window, settings.etcSymbols, settings.etcSameCount);
}

// The evaluator on one window against the walk's lines (`walked`) and total (`pay`): Evaluate's
// total, divided and lines, and Dividend's total and divided, into the caller's records (kept
// from window to window, as a machine keeps them). False, with a failure, at the first difference.
inline bool PaysAsTheWalk(const stacked::LineEvaluator& evaluator, const IntGrid& window, const ReelSetInfo& walked,
                          int pay, ReelSetInfo& planned, ReelSetInfo& summed, size_t k) {
  EXPECT_EQ(evaluator.Dividend(window, summed), pay) << "window " << k;
  EXPECT_EQ(summed.divided, pay) << "window " << k;
  const int a = evaluator.Evaluate(window, planned);
  EXPECT_EQ(a, pay) << "window " << k;
  EXPECT_EQ(planned.divided, pay) << "window " << k;
  EXPECT_EQ(planned.winLineList.size(), walked.winLineList.size()) << "window " << k;
  if (a != pay || planned.winLineList.size() != walked.winLineList.size()) return false;
  for (size_t l = 0; l < planned.winLineList.size(); ++l) {
    const WinLine& p = planned.winLineList[l];
    const WinLine& w = walked.winLineList[l];
    if (p.Line != w.Line || p.SameCount != w.SameCount || p.Dividend != w.Dividend || p.StartIndex != w.StartIndex) {
      ADD_FAILURE() << "window " << k << " line " << l << ": planned " << p.Line << "/" << p.SameCount << "/"
                    << p.Dividend << ", walked " << w.Line << "/" << w.SameCount << "/" << w.Dividend;
      return false;
    }
  }
  return true;
}

// The evaluator built for `settings` (over the loaded pay table and lines) against the engine's
// walk of the same rule: PayTable::CheckPayout, or CheckEtcPayout with the settings' short runs.
// Fails on the first window whose total or lines differ.
inline StackedWindowsSeen ExpectStackedWindowsPayAsTheWalk(const stacked::DrawSettings& settings,
                                                           std::span<const int> alphabet) {
  StackedWindowsSeen seen;
  stacked::LineEvaluator evaluator;
  EXPECT_TRUE(evaluator.Build(settings));
  const int rows = settings.rows;
  constexpr int kReels = 5;
  const size_t n = alphabet.size();
  size_t count = 1;
  for (int i = 0; i < kReels; ++i) count *= n;
  IntGrid window(rows, kReels);
  ReelSetInfo planned, summed, walked;
  for (size_t code = 0; code < count; ++code) {
    bool wild = false;
    size_t rest = code;
    for (int reel = 0; reel < kReels; ++reel, rest /= n) {
      const int symbol = alphabet[rest % n];
      wild = wild || symbol == PayTable::WILD_SYMBOL;
      for (int row = 0; row < rows; ++row) window(row, reel) = symbol;
    }
    const int a = WalkPay(settings, walked, window);
    if (!PaysAsTheWalk(evaluator, window, walked, a, planned, summed, code)) return seen;
    ++seen.windows;
    seen.paid += a > 0;
    seen.paidWithWild += a > 0 && wild;
  }
  return seen;
}

// The same over `count` windows drawn cell by cell as base windows are: a uniform normal symbol,
// now and then a wild, a free, jackpot or bonus symbol or a blank. Most such windows show no symbol
// on every one of the first reels, and no line can pay; the rest pay now and then. Evaluate (total
// and lines) and Dividend (total) are held against the walk. Returns the windows that paid.
inline int ExpectDrawnWindowsPayAsTheWalk(const stacked::DrawSettings& settings, uint32_t seed, int count) {
  stacked::LineEvaluator evaluator;
  EXPECT_TRUE(evaluator.Build(settings));
  const int others[] = {PayTable::WILD_SYMBOL, stacked::kFreeSymbol, stacked::kBonusSymbol, stacked::kJackpotSymbol,
                        -1};
  plat::Mt19937Source draws(seed);
  IntGrid window(settings.rows, 5);
  ReelSetInfo planned, summed, walked;
  int paid = 0;
  for (int k = 0; k < count; ++k) {
    // One window in four without the extra symbols, so that the planned path takes it whole.
    const int otherPercent = k % 4 == 0 ? 0 : 4;
    for (int row = 0; row < settings.rows; ++row)
      for (int reel = 0; reel < 5; ++reel)
        window(row, reel) = draws.RangeInt(0, 100) < otherPercent ? others[draws.RangeInt(0, 5)]
                                                                  : draws.RangeInt(0, settings.normalCount);
    const int b = WalkPay(settings, walked, window);
    if (!PaysAsTheWalk(evaluator, window, walked, b, planned, summed, static_cast<size_t>(k))) return paid;
    paid += b > 0;
  }
  return paid;
}

}  // namespace stacked_test
