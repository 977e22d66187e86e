// S012's draws as plain functions: the base window cell by cell, the free-game window, the
// feature order and the pick bonus's shuffle and totals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "S012.h"
#include "StackedDraws.h"
#include "StackedFixture.h"
#include "plat/random.h"
#include "support/TestBudget.h"

namespace {

using stacked::kBonusSymbol;
using stacked::kFreeSymbol;
using stacked::kJackpotSymbol;

// The width comes from the first row, so the list must hold at least one row and no row may be
// longer than the first.
IntGrid Grid(const std::vector<std::vector<int>>& rows) {
  IntGrid g(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) g(static_cast<int>(r), static_cast<int>(c)) = rows[r][c];
  return g;
}

TEST(S012Draws, AScriptedSequenceGivesItsWindow) {
  const std::vector<std::vector<int>> window{{21, 0, 22, 3, 23}, {1, 21, 4, 23, 5}, {7, 2, 21, 6, 22}};
  plat::ScriptedSource results(plat::ScriptedSource::Fallback::Fail);
  stacked_test::PushBaseWindow(results, s012::Draw(), window);
  IntGrid drawn;
  stacked::DrawBaseWindow(results, s012::Draw(), {}, drawn);
  EXPECT_EQ(drawn, Grid(window));
  // A result left over would mean that DrawBaseWindow took fewer draws than PushBaseWindow laid
  // out for the window.
  EXPECT_EQ(results.remaining(), 0u);
}

TEST(S012Draws, ManySeedsKeepEverySpecialOnItsReelsAndOncePerReel) {
  const stacked::DrawSettings d = s012::Draw();
  IntGrid w;
  for (uint32_t seed = 1; seed <= 20'000; ++seed) {
    plat::Mt19937Source random(seed);
    stacked::DrawBaseWindow(random, d, {}, w);
    for (int reel = 0; reel < 5; ++reel) {
      int counts[3] = {0, 0, 0};
      for (int row = 0; row < 3; ++row) {
        const int s = w(row, reel);
        ASSERT_TRUE((s >= 0 && s < 8) || s == kFreeSymbol || s == kBonusSymbol || s == kJackpotSymbol) << s;
        // The specials are 21, 22 and 23, so the difference gives index 0 for free, 1 for bonus
        // and 2 for jackpot. The assertion above keeps other values from indexing outside the
        // array.
        if (s >= kFreeSymbol) ++counts[s - kFreeSymbol];
      }
      for (int c : counts) ASSERT_LE(c, 1) << "seed " << seed << " reel " << reel;
      if (reel > 2) {
        EXPECT_EQ(counts[0], 0) << "a free symbol on reel " << reel + 1;
      }
      // Reels count from 0 here, so the odd ones are the second and the fourth; the bonus symbol
      // belongs on the first, third and fifth.
      if (reel % 2 == 1) {
        EXPECT_EQ(counts[1], 0) << "a bonus symbol on reel " << reel + 1;
      }
    }
  }
}

TEST(S012Draws, FreeWindowsShowOneSymbolOnReelsTwoToFourAndNoSpecial) {
  const stacked::DrawSettings d = s012::Draw();
  IntGrid w;
  int kept = 0;
  constexpr int kSpins = 20'000;
  for (uint32_t seed = 1; seed <= kSpins; ++seed) {
    plat::Mt19937Source random(seed);
    stacked::DrawFreeWindow(random, d, w);
    for (int reel = 0; reel < 5; ++reel)
      for (int row = 0; row < 3; ++row) {
        ASSERT_GE(w(row, reel), 0);
        ASSERT_LT(w(row, reel), 8);
        ASSERT_EQ(w(row, reel), w(0, reel)) << "a reel of one symbol";
      }
    ASSERT_EQ(w(0, 1), w(0, 2));
    ASSERT_EQ(w(0, 1), w(0, 3));
    // Adds 1 when the middle reels repeat the first reel's symbol. The expected share is 0.2 + 0.1
    // = 0.3; over 20,000 spins its standard deviation is about 0.003, so the tolerance of 0.015 is
    // more than four of them.
    kept += w(0, 1) == w(0, 0);
  }
  // Kept in 2 of 10, drawn anew (and equal by chance, 1 in 8) in the others.
  EXPECT_NEAR(static_cast<double>(kept) / kSpins, 0.2 + 0.8 / 8, 0.015);
}

TEST(S012Draws, FreeGamesWinOverTheBonusOverTheJackpot) {
  const stacked::DrawSettings d = s012::Draw();
  struct Case {
    std::vector<std::vector<int>> window;
    stacked::Feature feature;
  };
  // The first window holds all three features and gives the free games. The second has free
  // symbols on two reels only, so the bonus wins over five jackpots. The third has two free and
  // two bonus symbols beside five jackpots, and the fourth loses one jackpot and gives nothing.
  const Case cases[] = {
      {{{21, 21, 21, 1, 22}, {22, 0, 22, 23, 23}, {23, 23, 23, 2, 3}}, stacked::Feature::FreeGames},
      {{{22, 21, 22, 23, 22}, {21, 0, 23, 0, 23}, {23, 23, 0, 1, 0}}, stacked::Feature::Bonus},
      {{{23, 23, 23, 23, 23}, {21, 21, 22, 0, 22}, {0, 1, 2, 3, 4}}, stacked::Feature::Jackpot},
      {{{23, 23, 23, 23, 0}, {21, 21, 22, 0, 22}, {0, 1, 2, 3, 4}}, stacked::Feature::None},
      {{{0, 1, 2, 3, 4}, {5, 6, 7, 0, 1}, {2, 3, 4, 5, 6}}, stacked::Feature::None},
  };
  for (const Case& c : cases) {
    ReelSetInfo info;
    const IntGrid w = Grid(c.window);
    const stacked::SpecialCounts counts = stacked::CountSpecials(w, info);
    EXPECT_EQ(stacked::Trigger(d, counts, info), c.feature);
  }
}

// Each cheat fills just the reels its feature needs: 1 to 3 for free, 1, 3 and 5 for bonus, all
// five for jackpot.
TEST(S012Draws, TheCheatsPutTheirSymbolsOnTheMiddleRow) {
  plat::Mt19937Source random(5);
  IntGrid w;
  stacked::DrawBaseWindow(random, s012::Draw(), {.free = true, .bonus = false, .jackpot = false}, w);
  for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(w(1, reel), kFreeSymbol);
  stacked::DrawBaseWindow(random, s012::Draw(), {.free = false, .bonus = true, .jackpot = false}, w);
  for (int reel : {0, 2, 4}) EXPECT_EQ(w(1, reel), kBonusSymbol);
  stacked::DrawBaseWindow(random, s012::Draw(), {.free = false, .bonus = false, .jackpot = true}, w);
  for (int reel = 0; reel < 5; ++reel) EXPECT_EQ(w(1, reel), kJackpotSymbol);
}

// ---- the pick bonus ----

uint64_t PlayBonus(plat::RandomSource& random, bool alwaysFirst) {
  // Plays one bonus at a line bet of 1, so the total reads in line bets. The row is copied in each
  // stage because Shuffle reorders it in place and the next game needs the table unchanged.
  uint64_t total = 0;
  for (int stage = 1; stage <= stacked::kPickStages; ++stage) {
    stacked::StageValues values = *stacked::StageTable(s012::kStages, stage);
    stacked::Shuffle(random, values);
    const int pick = alwaysFirst ? 0 : random.RangeInt(0, stacked::kPickButtons);
    const int value = values[static_cast<size_t>(pick)];
    total = stacked::AddPick(total, stage, value, 1);
    // A zero ends the game but keeps what the earlier stages added.
    if (!stacked::NextStageFollows(stage, value)) break;
  }
  return total;
}

TEST(S012Bonus, TheLargestTotalIsThirteenThousandLineBetsAndAZeroEndsTheGame) {
  uint64_t total = 0;
  // Four stages of 500 and one of 600 make 2,600, which the multiplier 5 turns into 13,000.
  for (int stage = 1; stage <= 5; ++stage) total = stacked::AddPick(total, stage, stage == 5 ? 600 : 500, 1);
  EXPECT_EQ(stacked::AddPick(total, 6, 5, 1), 13'000u);
  EXPECT_FALSE(stacked::NextStageFollows(1, 0));
  EXPECT_TRUE(stacked::NextStageFollows(5, 450));
  EXPECT_FALSE(stacked::NextStageFollows(6, 5));
  // Stages count from 1 to 6; a number on either side gets a null table.
  EXPECT_EQ(stacked::StageTable(s012::kStages, 0), nullptr);
  EXPECT_EQ(stacked::StageTable(s012::kStages, 7), nullptr);
  plat::Mt19937Source random(3);
  for (int g = 0; g < 20'000; ++g) EXPECT_LE(PlayBonus(random, false), 13'000u);
}

TEST(S012Bonus, TheShuffleMakesFiveDrawsOverTheWholeRow) {
  plat::ScriptedSource results(plat::ScriptedSource::Fallback::Fail);
  // The row becomes 500 250 300 450 0, then 250 500 300 450 0, then 300 500 250 450 0, then 300
  // 450 250 500 0 and last 300 450 0 500 250.
  results.PushInts({4, 0, 0, 1, 2});
  stacked::StageValues v{0, 250, 300, 450, 500};
  stacked::Shuffle(results, v);
  // i=0 swaps with 4, i=1 with 0, i=2 with 0, i=3 with 1, i=4 with 2.
  EXPECT_EQ(v, (stacked::StageValues{300, 450, 0, 500, 250}));
  EXPECT_EQ(results.remaining(), 0u);
}

TEST(S012Bonus, AlwaysTappingTheFirstButtonReturnsAboutSevenPercentLess) {
  SLOT_STATISTICS_TEST();
  constexpr int kGames = 400'000;
  // Two sources, because a random pick takes one more draw per stage than tapping the first
  // button.
  plat::Mt19937Source a(11), b(12);
  double anyPick = 0, firstPick = 0;
  for (int g = 0; g < kGames; ++g) {
    anyPick += static_cast<double>(PlayBonus(a, false));
    firstPick += static_cast<double>(PlayBonus(b, true));
  }
  // The mean follows from the table: the adding stages bring about 1,068 line bets, and the
  // multiplier, reached in 0.8^5 or about 33 % of the games, brings about 1,209 more.
  anyPick /= kGames;
  firstPick /= kGames;
  // A random pick is worth the row's mean: about 2,277 line bets.
  EXPECT_NEAR(anyPick, 2277, 40);
  // Every step of the shuffle draws over the whole row, so the orders are not equally likely and
  // the first button falls short of the row's mean.
  EXPECT_NEAR(firstPick / anyPick, 0.93, 0.02);
}

}  // namespace
