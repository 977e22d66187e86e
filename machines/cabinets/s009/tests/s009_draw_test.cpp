// Machine 009's outcome table and fill, drawn from scripted and seeded sources without a scene,
// and checked against a scorer written from the pay rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetDrawChecks.h"
#include "CabinetMaths.h"
#include "S009.h"
#include "plat/random.h"

namespace {

using cabinet::kBlank;
using cabinet_test::DrawAt;
using cabinet_test::Line;

bool Gem(int s) { return s >= 41 && s <= 43; }

// The pay rules as a player reads them: gems alone pay their own line; a normal symbol's three
// alike pays 3, 5, 7 or 10 (0 to 3), times 5 for each 43, 3 for each 42 and 2 for each 41 that
// stands in for it; 0 or 1 twice or together with a 2 pays 2.
int Score(std::vector<int> line) {
  std::sort(line.begin(), line.end());
  if (std::count(line.begin(), line.end(), kBlank) > 0) return 0;
  static const std::map<std::vector<int>, int> kGems{{{43, 43, 43}, 1000}, {{42, 42, 42}, 600}, {{41, 41, 41}, 400},
                                                     {{41, 42, 43}, 400},  {{41, 41, 43}, 300}, {{41, 42, 42}, 200},
                                                     {{41, 41, 42}, 100}};
  static const int kThree[] = {3, 5, 7, 10};
  std::vector<int> normals;
  int factor = 1;
  for (int s : line) {
    if (Gem(s))
      factor *= s == 43 ? 5 : s == 42 ? 3 : 2;
    else
      normals.push_back(s);
  }
  if (normals.empty()) {
    const auto it = kGems.find(line);
    return it == kGems.end() ? 0 : it->second;
  }
  if (!std::all_of(normals.begin(), normals.end(), [&](int s) { return s == normals[0]; })) {
    const bool drawnPair = normals.size() == 3 && normals[2] == 2 && normals[0] <= 1 && normals[1] <= 1;
    return drawnPair ? 2 : 0;
  }
  return kThree[normals[0]] * factor;
}

TEST(S009Table, BoundariesGiveTheirRowAndMultiplier) {
  struct Case {
    int r;
    int category;
    int multiplier;
  };
  const Case cases[] = {{0, 1, 1000},   {19, 1, 1000}, {20, 2, 600},  {6304, 47, 12}, {6305, 48, 2},
                        {11304, 48, 2}, {11305, 0, 0}, {99999, 0, 0}, {340, 8, 10},   {540, 9, 7}};
  cabinet_test::ExpectBoundaries(
      s009::Table(), cases, [](const Case& c, const cabinet::Outcome& o) { EXPECT_EQ(Score(Line(o)), c.multiplier); });
  S009ReelMachine reels;
  EXPECT_EQ(reels.GetWinType(10), WinType::BigWin);  // row 7
  EXPECT_EQ(reels.GetWinType(7), WinType::Win);      // row 8
}

TEST(S009Table, EveryDrawReturns257570OfAHundredThousandWith11305Hits) {
  const cabinet_test::TableReturn all = cabinet_test::EveryDraw(s009::Table());
  EXPECT_EQ(all.won, 257570u);
  EXPECT_EQ(all.hits, 11305);
}

TEST(S009Fills, TheScorerOfThePayRulesAgreesWithEveryDrawnGrid) {
  cabinet_test::ExpectScorerAgrees(s009::Table(), 12, 11305, 97, &Score, [](const cabinet::Outcome& o, int) {
    if (o.Won())
      for (int reel = 0; reel < 3; ++reel) {
        EXPECT_TRUE(o.marked[static_cast<size_t>(reel)]);
        EXPECT_EQ(o.grid(0, reel), kBlank);
        EXPECT_EQ(o.grid(2, reel), kBlank);
      }
  });
}

TEST(S009Fills, ALossNeverShowsAGemOrThreeAlikeAndABlankLineCellStandsBetweenSymbols) {
  int gemsAround = 0;
  cabinet_test::ExpectLosses(
      s009::Table(), 4000, [](uint32_t seed) { return 11305 + static_cast<int>(seed * 13 % 88695); },
      [&](const cabinet::Outcome& o, const std::vector<int>& line) {
        for (int s : line) EXPECT_FALSE(Gem(s));
        EXPECT_FALSE(line[0] != kBlank && line[0] == line[1] && line[1] == line[2]);
        for (int reel = 0; reel < 3; ++reel)
          if (o.grid(1, reel) == kBlank) gemsAround += Gem(o.grid(0, reel)) ? 1 : 0;
      });
  EXPECT_GT(gemsAround, 0);  // the cells around a blank may show gems
}

TEST(S009Fills, TapesPinTheOrderTheDrawnEntriesAndTheLosingFill) {
  const std::vector<cabinet_test::Tape> tapes = {
      {"three alike draws nothing more", {540}, {{-1, -1, -1}, {2, 2, 2}, {-1, -1, -1}}},
      // shuffle 1,2,2: order 1, 2, 0 takes 43 42 41
      {"ordered", {90, 1, 2, 2}, {{-1, -1, -1}, {41, 43, 42}, {-1, -1, -1}}},
      // order 2, 0, 1, then the two drawn entries 1 and 0; the third is 2
      {"drawn entries", {6305, 0, 0, 0, 1, 0}, {{-1, -1, -1}, {0, 2, 1}, {-1, -1, -1}}},
      // order 2, 0, 1; reel 2 rolls 7 (pictures 4 and 6 around a blank), reel 0 rolls 3 (symbol 1),
      // the last reel 1 rolls 2 and its drawn 2 becomes the 3
      {"loss", {20000, 0, 0, 0, 7, 4, 6, 3, 1, 2, 2}, {{-1, -1, 41}, {1, 3, -1}, {-1, -1, 43}}},
  };
  cabinet_test::ExpectTapes(s009::Table(), tapes);
}

TEST(S009DeveloperLoop, EveryROnceCountsEachRowItsWeightAndNoLoss) {
  const std::vector<int> counts = cabinet_test::EveryROnce(100000, [](int draws) { return S009::testSpin(draws); });
  ASSERT_EQ(counts.size(), s009::kRows.size());
  for (size_t k = 0; k < counts.size(); ++k) EXPECT_EQ(counts[k], s009::kRows[k].weight) << "row " << k;
}

}  // namespace
