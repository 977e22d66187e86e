// S015's draws as plain functions: the shuffle of the strip tables it reads, the free window taken
// from them, and the pick bonus decided before the tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "S015.h"
#include "StackedDraws.h"
#include "plat/random.h"

namespace {

TEST(S015Strips, TheShuffleSwapsEachCellWithADrawnOneRowByRow) {
  IntGrid strips{{0, 1, 2, 3}, {4, 5, 6, 7}};
  plat::ScriptedSource draws;
  // Row 0: j = 0..3 swap with 3, 3, 0, 1; row 1: with 0, 0, 0, 0.
  for (int a : {3, 3, 0, 1, 0, 0, 0, 0}) draws.PushInt(a);
  stacked::ShuffleStrips(draws, strips);
  // Row 0: [3 1 2 0] -> [3 0 2 1] -> [2 0 3 1] -> [2 1 3 0]. Row 1: [4 5 6 7] -> [5 4 6 7] -> [6 4 5 7] -> [7 4 5 6].
  EXPECT_EQ(strips, (IntGrid{{2, 1, 3, 0}, {7, 4, 5, 6}}));
}

TEST(S015FreeWindow, ReelsOneAndFiveWrapAndReelsTwoToFourShowOneSymbol) {
  IntGrid strips(5, 1000, 0);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 1000; ++c) strips(r, c) = (c + r) % 8;
  plat::ScriptedSource draws;
  for (int b : {998, 17, 500, 600, 999}) draws.PushInt(b);
  IntGrid window(3, 5);
  stacked::DrawStripFreeWindow(draws, strips, window);
  // Reel 1 from cell 998: 998, 999, 0; reel 5 from 999: 999, 0, 1 (row 4 adds 4).
  EXPECT_EQ(window(0, 0), strips(0, 998));
  EXPECT_EQ(window(1, 0), strips(0, 999));
  EXPECT_EQ(window(2, 0), strips(0, 0));
  EXPECT_EQ(window(0, 4), strips(4, 999));
  EXPECT_EQ(window(1, 4), strips(4, 0));
  EXPECT_EQ(window(2, 4), strips(4, 1));
  for (int row = 0; row < 3; ++row)
    for (int reel = 1; reel <= 3; ++reel) EXPECT_EQ(window(row, reel), strips(1, 17)) << row << "," << reel;
}

// Which button is tapped has no say: element 0 holds the stage's outcome for r, the others the
// rest of the row in their shuffled order.
TEST(S015Bonus, TheOutcomeIsDealtToElementZeroFromTheDrawBeforeTheTap) {
  struct Case {
    int stage;
    int r;
    int outcome;
  };
  const Case cases[] = {{1, 59, 1}, {1, 60, 2}, {2, 49, 1}, {2, 50, 2}, {3, 19, 1}, {3, 39, 2},
                        {3, 59, 3}, {3, 60, 0}, {4, 32, 2}, {4, 65, 3}, {4, 66, 0}, {5, 21, 3},
                        {5, 43, 4}, {5, 44, 0}, {6, 39, 2}, {6, 69, 3}, {6, 89, 4}, {6, 90, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(s015::Outcome(c.stage, c.r), c.outcome) << c.stage << "/" << c.r;
    plat::ScriptedSource draws;
    draws.PushInt(c.r);
    for (int j : {4, 3, 2, 1, 0}) draws.PushInt(j);  // the shuffle
    stacked::StageValues values{};
    EXPECT_EQ(stacked::DealStage(draws, s015::kStages, c.stage, &s015::Outcome, values), c.outcome);
    EXPECT_EQ(values[0], c.outcome);
    stacked::StageValues sorted = values, row = s015::kStages[static_cast<size_t>(c.stage - 1)];
    std::sort(sorted.begin(), sorted.end());
    std::sort(row.begin(), row.end());
    EXPECT_EQ(sorted, row) << "stage " << c.stage << " keeps its five values";
  }
  // Stages 1 and 2 never end the game; the best run is 2, 2, 3, 3, 4 times 5: 70 total bets.
  for (int r = 0; r < 100; ++r) {
    EXPECT_NE(s015::Outcome(1, r), 0);
    EXPECT_NE(s015::Outcome(2, r), 0);
  }
  uint64_t total = 0;
  int best[] = {2, 2, 3, 3, 4, 5};
  for (int stage = 1; stage <= 6; ++stage) total = stacked::AddPick(total, stage, best[stage - 1], 1000);
  EXPECT_EQ(total, 70'000u);
}

}  // namespace
