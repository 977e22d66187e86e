// Machine 008's outcome table and fill, drawn from scripted and seeded sources without a scene,
// and checked against a scorer written from the pay rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetDrawChecks.h"
#include "CabinetMaths.h"
#include "S008.h"
#include "plat/random.h"

namespace {

using cabinet::kBlank;
using cabinet::kWild;
using cabinet_test::DrawAt;
using cabinet_test::Line;
constexpr int kTop = s008::kTop;

// The pay rules as a player reads them: three alike pay 250 (23), 100 (wild), 20, 10, 6, 4, 3
// (4 down to 0); each wild in place of one of 0 to 4 doubles a three-alike; 23 never combines;
// any mix of 1, 2 and 3 pays 2, doubled with a wild; two 0 pay 2, a wild with a 0 pays 4, one 0
// pays 1.
int Score(const std::vector<int>& line) {
  static const int kThree[] = {3, 4, 6, 10, 20};
  const auto count = [&](int s) { return static_cast<int>(std::count(line.begin(), line.end(), s)); };
  if (count(kTop) == 3) return 250;
  if (count(kTop) > 0) return 0;
  const int wilds = count(kWild);
  if (wilds == 3) return 100;
  std::vector<int> rest;
  for (int s : line)
    if (s != kWild) rest.push_back(s);
  if (std::all_of(rest.begin(), rest.end(), [&](int s) { return s == rest[0]; }) && rest[0] >= 0 && rest[0] <= 4)
    return kThree[rest[0]] << wilds;
  const int zeros = count(0);
  if (zeros == 2 && wilds == 0) return 2;
  if (zeros == 1 && wilds == 1) return 4;
  if (zeros == 1 && wilds == 0) return 1;
  if (zeros > 0) return 0;
  if (wilds <= 1 && std::all_of(rest.begin(), rest.end(), [](int s) { return s >= 1 && s <= 3; })) return 2 << wilds;
  return 0;
}

TEST(S008Table, BoundariesGiveTheirRowMultiplierAndTier) {
  using Case = cabinet_test::TierBoundary;
  const Case cases[] = {
      {0, 1, 250, WinType::SuperBigWin}, {2, 2, 100, WinType::SuperBigWin}, {3, 3, 20, WinType::MegaBigWin},
      {22, 3, 20, WinType::MegaBigWin},  {23, 4, 80, WinType::SuperBigWin}, {1397, 20, 1, WinType::Win},
      {1398, 21, 2, WinType::Win},       {2107, 30, 4, WinType::Win},       {2108, 0, 0, WinType::Win},
      {9999, 0, 0, WinType::Win},
  };
  const cabinet::OutcomeTable t = s008::Table();
  const S008ReelMachine reels;
  cabinet_test::ExpectBoundaries(t, cases, [&](const Case& c, const cabinet::Outcome& o) {
    EXPECT_EQ(Score(Line(o)), c.multiplier);
    if (c.multiplier > 0) {
      EXPECT_EQ(reels.GetWinType(o.multiplier), c.type);
    }
  });
  // The whole grid of 23 at r = 0.
  const cabinet::Outcome top = DrawAt(t, 0);
  for (int row = 0; row < 3; ++row)
    for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(top.grid(row, reel), kTop);
  EXPECT_EQ(top.marked, (std::array<bool, 3>{true, true, true}));
}

TEST(S008Table, TheWinTiersFollowTheReelMachinesThresholds) {
  S008ReelMachine reels;
  struct Case {
    int multiplier;
    WinType type;
  };
  for (const Case& c :
       {Case{8, WinType::Win}, Case{10, WinType::BigWin}, Case{12, WinType::BigWin}, Case{16, WinType::MegaBigWin},
        Case{20, WinType::MegaBigWin}, Case{24, WinType::SuperBigWin}, Case{250, WinType::SuperBigWin}})
    EXPECT_EQ(reels.GetWinType(c.multiplier), c.type) << c.multiplier;
}

TEST(S008Table, EveryDrawReturns9680OfTenThousandWith2108Hits) {
  const cabinet_test::TableReturn all = cabinet_test::EveryDraw(s008::Table());
  EXPECT_EQ(all.won, 9680u);
  EXPECT_EQ(all.hits, 2108);
}

TEST(S008Fills, TheScorerOfThePayRulesAgreesWithEveryDrawnGrid) {
  cabinet_test::ExpectScorerAgrees(s008::Table(), 40, 2108, 37, &Score, [](const cabinet::Outcome& o, int r) {
    // A winning reel shows its symbol between blanks (the top row fills the grid).
    if (o.Won() && r > 0)
      for (int reel = 0; reel < 3; ++reel)
        if (o.marked[static_cast<size_t>(reel)]) {
          EXPECT_EQ(o.grid(0, reel), kBlank);
          EXPECT_EQ(o.grid(2, reel), kBlank);
        }
  });
}

TEST(S008Fills, ALossNeverShowsAPayingLine) {
  cabinet_test::ExpectLosses(
      s008::Table(), 4000, [](uint32_t seed) { return 2108 + static_cast<int>(seed * 7 % 7892); },
      [](const cabinet::Outcome& o, const std::vector<int>& line) {
        for (int s : line) {
          EXPECT_NE(s, 0);
          EXPECT_NE(s, kWild);
          EXPECT_NE(s, kTop);
        }
        EXPECT_LE(std::count(line.begin(), line.end(), 4), 1);
        EXPECT_FALSE(std::all_of(line.begin(), line.end(), [](int s) { return s >= 1 && s <= 3; }));
        for (int reel = 0; reel < 3; ++reel)
          for (int row : {0, 2}) EXPECT_LE(o.grid(row, reel), 4);
      });
}

// Tapes: every draw of a fill in its order, with nothing left over.
TEST(S008Fills, TapesPinTheOrderDrawsAndEveryReelsZeroToNine) {
  const std::vector<cabinet_test::Tape> tapes = {
      {"three alike draws nothing more",
       {300},
       {{-1, -1, -1}, {1, 1, 1}, {-1, -1, -1}},
       std::array<bool, 3>{true, true, true}},
      // shuffle 0,0,0: order 2, 0, 1 takes 20 20 4
      {"ordered", {23, 0, 0, 0}, {{-1, -1, -1}, {20, 4, 20}, {-1, -1, -1}}, std::array<bool, 3>{true, true, true}},
      // order 0, 1, 2; the anchors roll their 0-9 too; reel 2 rolls 7: symbols 1 and 4 around a blank
      {"two anchors",
       {700, 0, 1, 2, 3, 9, 7, 1, 4},
       {{-1, -1, 1}, {0, 0, -1}, {-1, -1, 4}},
       std::array<bool, 3>{true, true, false}},
      // order 2, 0, 1: the wild on reel 2, the 0 on reel 0; reel 1 rolls 2, then its symbol 4
      {"wild and zero",
       {900, 0, 0, 0, 5, 5, 2, 4},
       {{-1, -1, -1}, {0, 4, 20}, {-1, -1, -1}},
       std::array<bool, 3>{true, false, true}},
      // order 1, 2, 0 (shuffle 1,2,2 from 0,1,2); the 0 on reel 1; reels 2 and 0 roll 4 and 8
      {"one anchor",
       {1000, 1, 2, 2, 0, 4, 3, 8, 2, 0},
       {{2, -1, -1}, {-1, 0, 3}, {0, -1, -1}},
       std::array<bool, 3>{false, true, false}},
      // order 2, 0, 1; reel 2 rolls 7 (symbols 1, 4), reel 0 rolls 3 (symbol 2), the last reel rolls
      // 0 and its drawn 1 becomes the 4
      {"loss",
       {9000, 0, 0, 0, 7, 1, 4, 3, 2, 0, 1},
       {{-1, -1, 1}, {2, 4, -1}, {-1, -1, 4}},
       std::array<bool, 3>{false, false, false}},
  };
  cabinet_test::ExpectTapes(s008::Table(), tapes);
}

}  // namespace

namespace {

TEST(S008DeveloperLoop, EveryROnceCountsEachRowItsWeightAndNoLoss) {
  const std::vector<int> counts = cabinet_test::EveryROnce(10000, [](int draws) { return S008::testSpin(draws); });
  ASSERT_EQ(counts.size(), s008::kRows.size());
  for (size_t k = 0; k < counts.size(); ++k) EXPECT_EQ(counts[k], s008::kRows[k].weight) << "row " << k;
}

}  // namespace
