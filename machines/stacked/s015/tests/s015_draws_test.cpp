// S015's draws as plain functions: the strip tables it reads, their shuffle, the free window taken
// from them, and the pick bonus decided before the tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "S015.h"
#include "StackedDraws.h"
#include "plat/random.h"

namespace {

const std::vector<int> kNormal{0, 1, 2, 3, 4, 5, 6, 7};

TEST(S015Strips, ARowIsFilledFromItsCountsAndTheRestIsZero) {
  IntGrid strips;
  std::string error;
  // Row 1: 3 x 5, a skipped entry, 2 x 6; row 2: a zero and a negative count skipped; rows 3 to 5
  // not given.
  const char* text = R"([{"SI": [5, 7, 6], "COUNT": [3, 0, 2]}, {"SI": [1, 2, 3], "COUNT": [-4, 1, 0]}])";
  ASSERT_TRUE(stacked::ReadStrips("T", text, 5, 8, kNormal, strips, error)) << error;
  ASSERT_EQ(strips.rows(), 5);
  ASSERT_EQ(strips.cols(), 8);
  const std::vector<int> row0{5, 5, 5, 6, 6, 0, 0, 0}, row1{2, 0, 0, 0, 0, 0, 0, 0};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(strips(0, c), row0[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(strips(1, c), row1[static_cast<size_t>(c)]) << c;
    for (int r = 2; r < 5; ++r) EXPECT_EQ(strips(r, c), 0);
  }
}

TEST(S015Strips, DataBeyondTheLimitsIsRefusedNamingResourceElementAndKey) {
  struct Case {
    const char* name;
    const char* text;
    bool freeStrips;
    const char* expect;
  };
  const Case cases[] = {
      {"six elements for five reels", R"([{"SI":[1],"COUNT":[1]},{"SI":[1],"COUNT":[1]},{"SI":[1],"COUNT":[1]},
        {"SI":[1],"COUNT":[1]},{"SI":[1],"COUNT":[1]},{"SI":[1],"COUNT":[1]}])",
       false, "6 elements for 5 reels"},
      {"counts over the length", R"([{"SI":[1],"COUNT":[1]},{"SI":[1, 2],"COUNT":[6, 3]}])", false,
       "element 1: 'COUNT' adds up to more than 8"},
      {"lengths differ", R"([{"SI":[1, 2],"COUNT":[1]}])", false, "element 0: 'SI' has 2 entries, 'COUNT' 1"},
      {"not integers", R"([{"SI":[1.5],"COUNT":[1]}])", false, "element 0: 'SI' is not an array of integers"},
      {"count missing", R"([{"SI":[1]}])", false, "element 0: 'COUNT' is not an array"},
      {"unregistered symbol", R"([{"SI":[9],"COUNT":[1]}])", false, "element 0: 'SI' entry 0 is 9"},
      {"a free strip with a free symbol", R"([{"SI":[3, 21],"COUNT":[1, 1]}])", true, "'SI' entry 1 is 21"},
      {"not an array", R"({"SI":[1],"COUNT":[1]})", false, "expected an array"},
  };
  for (const Case& c : cases) {
    std::vector<int> allowed = kNormal;
    if (!c.freeStrips) allowed.insert(allowed.end(), {21, 22, 23});
    IntGrid strips(5, 8, 4);
    std::string error;
    EXPECT_FALSE(stacked::ReadStrips("Json/Strips", c.text, 5, 8, allowed, strips, error)) << c.name;
    EXPECT_NE(error.find("Json/Strips"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(strips(0, 0), 4) << c.name << ": a refused table leaves the strips alone";
  }
  // A base strip may hold the specials.
  IntGrid strips;
  std::string error;
  std::vector<int> base = kNormal;
  base.insert(base.end(), {21, 22, 23});
  EXPECT_TRUE(stacked::ReadStrips("T", R"([{"SI":[21, 22, 23],"COUNT":[1, 1, 1]}])", 5, 8, base, strips, error));
}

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
