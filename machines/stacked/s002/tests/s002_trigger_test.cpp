// S002's award rule over scripted windows: free and jackpot symbols count together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/reels/ReelSetInfo.h"
#include "S002.h"
#include "StackedDraws.h"

namespace {

struct Case {
  std::string name;
  std::vector<int> specials;  // laid on cells 0, 1, 2, ... of the window, row by row
  stacked::Feature feature;
  // Compared only when the trigger answers FreeGames; the 0 in the other rows is not read.
  int games;
};

TEST(S002Trigger, FreeAndJackpotSymbolsCountTogether) {
  constexpr int F = stacked::kFreeSymbol;
  constexpr int J = stacked::kJackpotSymbol;
  // Three or more specials with a free symbol among them give one game per special, at most five:
  // four free and three jackpots count as 7 and give 5. Without a free symbol, four jackpots give
  // nothing and five give the jackpot.
  const std::vector<Case> cases{
      {"a free symbol and two more", {F, F, F}, stacked::Feature::FreeGames, 3},
      {"four", {F, F, J, F}, stacked::Feature::FreeGames, 4},
      {"five", {F, F, F, F, F}, stacked::Feature::FreeGames, 5},
      {"seven give five", {F, J, F, J, F, J, F}, stacked::Feature::FreeGames, 5},
      {"two free, one jackpot", {F, J, F}, stacked::Feature::FreeGames, 3},
      {"one free, two jackpots", {J, F, J}, stacked::Feature::FreeGames, 3},
      {"two only", {F, F}, stacked::Feature::None, 0},
      {"four jackpots only", {J, J, J, J}, stacked::Feature::None, 0},
      {"five jackpots only", {J, J, J, J, J}, stacked::Feature::Jackpot, 0},
      {"none", {}, stacked::Feature::None, 0},
  };
  for (const Case& c : cases) {
    IntGrid window(3, 5, 1);
    // A filler that pays nothing: alternating symbols down the reels.
    for (int k = 0; k < 15; ++k) window(k / 5, k % 5) = (k % 5) % 2 == 0 ? 1 : 2;
    // Written over the filler, so it must come second. Index 6 falls on row 6 / 5 = 1, column 6 %
    // 5 = 1.
    for (size_t k = 0; k < c.specials.size(); ++k)
      window(static_cast<int>(k) / 5, static_cast<int>(k) % 5) = c.specials[k];
    // A new record for each case, so that nothing CountSpecials or Trigger leaves in it reaches
    // the next one.
    ReelSetInfo info;
    const stacked::SpecialCounts counts = stacked::CountSpecials(window, info);
    const stacked::Feature f = s002::Trigger(counts, info);
    EXPECT_EQ(f, c.feature) << c.name;
    if (f == stacked::Feature::FreeGames) {
      EXPECT_EQ(s002::FreeGames(counts.free + counts.jackpot), c.games) << c.name;
    }
  }
}

}  // namespace
