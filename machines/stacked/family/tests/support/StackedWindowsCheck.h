#pragma once
// The line evaluator against the engine's walk over every window whose reels each show one symbol
// in all their rows (the free machines' windows), drawn from a small alphabet of symbols with
// wilds, specials and blanks among them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/IntGrid.h"
#include "engine/PayTable.h"
#include "engine/ReelSetInfo.h"
#include "StackedDraws.h"
#include "plat/random.h"

namespace stacked_test {

struct StackedWindowsSeen {
  int windows = 0;
  int paid = 0;
  int paidWithWild = 0;
};

// The evaluator built for `settings` (over the loaded pay table and lines) against the engine's
// walk of the same rule: PayTable::CheckPayout, or CheckEtcPayout with the settings' short runs.
// Fails on the first window whose total or lines differ.
inline StackedWindowsSeen ExpectStackedWindowsPayAsTheWalk(const stacked::DrawSettings& settings,
                                                           std::span<const int> alphabet) {
  StackedWindowsSeen seen;
  stacked::LineEvaluator evaluator;
  EXPECT_TRUE(evaluator.Build(settings));
  auto walk = [&settings](ReelSetInfo& info, const IntGrid& w) {
    return settings.checkPayout ? PayTable::CheckPayout(info, w)
                                : PayTable::CheckEtcPayout(info, w, settings.etcSymbols, settings.etcSameCount);
  };
  const int rows = settings.rows;
  constexpr int kReels = 5;
  const size_t n = alphabet.size();
  size_t count = 1;
  for (int i = 0; i < kReels; ++i) count *= n;
  IntGrid window(rows, kReels);
  ReelSetInfo planned;
  ReelSetInfo walked;
  for (size_t code = 0; code < count; ++code) {
    bool wild = false;
    size_t rest = code;
    for (int reel = 0; reel < kReels; ++reel, rest /= n) {
      const int symbol = alphabet[rest % n];
      wild = wild || symbol == PayTable::WILD_SYMBOL;
      for (int row = 0; row < rows; ++row) window(row, reel) = symbol;
    }
    const int a = evaluator.Evaluate(window, planned);
    const int b = walk(walked, window);
    ReelSetInfo summed;
    EXPECT_EQ(evaluator.Dividend(window, summed), b) << "window " << code;
    EXPECT_EQ(summed.divided, b) << "window " << code;
    EXPECT_EQ(a, b) << "window " << code;
    EXPECT_EQ(planned.divided, a) << "window " << code;
    EXPECT_EQ(planned.winLineList.size(), walked.winLineList.size()) << "window " << code;
    if (a != b || planned.winLineList.size() != walked.winLineList.size()) return seen;
    for (size_t k = 0; k < planned.winLineList.size(); ++k) {
      const WinLine& p = planned.winLineList[k];
      const WinLine& w = walked.winLineList[k];
      if (p.Line != w.Line || p.SameCount != w.SameCount || p.Dividend != w.Dividend || p.StartIndex != w.StartIndex) {
        ADD_FAILURE() << "window " << code << " line " << k << ": planned " << p.Line << "/" << p.SameCount << "/"
                      << p.Dividend << ", walked " << w.Line << "/" << w.SameCount << "/" << w.Dividend;
        return seen;
      }
    }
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
    const int b = settings.checkPayout
                      ? PayTable::CheckPayout(walked, window)
                      : PayTable::CheckEtcPayout(walked, window, settings.etcSymbols, settings.etcSameCount);
    EXPECT_EQ(evaluator.Dividend(window, summed), b) << "window " << k;
    EXPECT_EQ(summed.divided, b) << "window " << k;
    const int a = evaluator.Evaluate(window, planned);
    EXPECT_EQ(a, b) << "window " << k;
    EXPECT_EQ(planned.divided, b) << "window " << k;
    EXPECT_EQ(planned.winLineList.size(), walked.winLineList.size()) << "window " << k;
    if (a != b || planned.winLineList.size() != walked.winLineList.size()) return paid;
    for (size_t l = 0; l < planned.winLineList.size(); ++l) {
      const WinLine& p = planned.winLineList[l];
      const WinLine& w = walked.winLineList[l];
      if (p.Line != w.Line || p.SameCount != w.SameCount || p.Dividend != w.Dividend) {
        ADD_FAILURE() << "window " << k << " line " << l << ": planned " << p.Line << "/" << p.SameCount << "/"
                      << p.Dividend << ", walked " << w.Line << "/" << w.SameCount << "/" << w.Dividend;
        return paid;
      }
    }
    paid += a > 0;
  }
  return paid;
}

}  // namespace stacked_test
