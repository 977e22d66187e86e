// Machine 009's outcome table and fill, drawn from scripted and seeded sources without a scene,
// and checked against a scorer written from the pay rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetMaths.h"
#include "S009.h"
#include "plat/random.h"

namespace {

using cabinet::kBlank;

cabinet::Outcome DrawAt(const cabinet::OutcomeTable& t, int r, uint32_t seed = 1) {
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded, seed);
  source.PushInt(r);
  return cabinet::Draw(t, source);
}

std::vector<int> Line(const cabinet::Outcome& o) { return {o.grid(1, 0), o.grid(1, 1), o.grid(1, 2)}; }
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
  const Case cases[] = {{0, 1, 1000},    {19, 1, 1000},   {20, 2, 600},  {6304, 47, 12}, {6305, 48, 2},
                        {11304, 48, 2},  {11305, 0, 0},   {99999, 0, 0}, {340, 8, 10},   {540, 9, 7}};
  const cabinet::OutcomeTable t = s009::Table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    const cabinet::Outcome o = DrawAt(t, c.r);
    EXPECT_EQ(o.category, c.category);
    EXPECT_EQ(o.multiplier, c.multiplier);
    EXPECT_EQ(Score(Line(o)), c.multiplier);
  }
  S009ReelMachine reels;
  EXPECT_EQ(reels.GetWinType(10), WinType::BigWin);  // row 7
  EXPECT_EQ(reels.GetWinType(7), WinType::Win);      // row 8
}

TEST(S009Table, EveryDrawReturns257570OfAHundredThousandWith11305Hits) {
  const cabinet::OutcomeTable t = s009::Table();
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded, 11);
  uint64_t won = 0;
  int hits = 0;
  for (int r = 0; r < t.range; ++r) {
    source.PushInt(r);
    const SpinOutcome spin = cabinet::PlaySpin(t, 1, source);
    won += spin.won;
    hits += spin.won > 0 ? 1 : 0;
  }
  EXPECT_EQ(won, 257570u);
  EXPECT_EQ(hits, 11305);
}

TEST(S009Fills, TheScorerOfThePayRulesAgreesWithEveryDrawnGrid) {
  const cabinet::OutcomeTable t = s009::Table();
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    for (int r = 0; r < t.range; r += r < 11305 ? 1 : 97) {
      const cabinet::Outcome o = DrawAt(t, r, seed);
      const std::vector<int> line = Line(o);
      ASSERT_EQ(Score(line), o.multiplier)
          << "r " << r << " seed " << seed << " line " << line[0] << " " << line[1] << " " << line[2];
      if (o.Won())
        for (int reel = 0; reel < 3; ++reel) {
          EXPECT_TRUE(o.marked[static_cast<size_t>(reel)]);
          EXPECT_EQ(o.grid(0, reel), kBlank);
          EXPECT_EQ(o.grid(2, reel), kBlank);
        }
    }
  }
}

TEST(S009Fills, ALossNeverShowsAGemOrThreeAlikeAndABlankLineCellStandsBetweenSymbols) {
  const cabinet::OutcomeTable t = s009::Table();
  int gemsAround = 0;
  for (uint32_t seed = 1; seed <= 4000; ++seed) {
    const cabinet::Outcome o = DrawAt(t, 11305 + static_cast<int>(seed * 13 % 88695), seed);
    ASSERT_EQ(o.multiplier, 0);
    const std::vector<int> line = Line(o);
    SCOPED_TRACE(testing::Message() << "seed " << seed << " line " << line[0] << " " << line[1] << " " << line[2]);
    for (int s : line) EXPECT_FALSE(Gem(s));
    EXPECT_FALSE(line[0] != kBlank && line[0] == line[1] && line[1] == line[2]);
    for (int reel = 0; reel < 3; ++reel) {
      EXPECT_FALSE(o.marked[static_cast<size_t>(reel)]);
      if (o.grid(1, reel) == kBlank) {
        EXPECT_NE(o.grid(0, reel), kBlank);
        EXPECT_NE(o.grid(2, reel), kBlank);
        gemsAround += Gem(o.grid(0, reel)) ? 1 : 0;
      } else {
        EXPECT_EQ(o.grid(0, reel), kBlank);
        EXPECT_EQ(o.grid(2, reel), kBlank);
      }
    }
  }
  EXPECT_GT(gemsAround, 0);  // the cells around a blank may show gems
}

TEST(S009Fills, TapesPinTheOrderTheDrawnEntriesAndTheLosingFill) {
  const cabinet::OutcomeTable t = s009::Table();
  struct Case {
    const char* name;
    std::vector<int> tape;
    std::vector<std::vector<int>> grid;
  };
  const Case cases[] = {
      {"three alike draws nothing more", {540}, {{-1, -1, -1}, {2, 2, 2}, {-1, -1, -1}}},
      // shuffle 1,2,2: order 1, 2, 0 takes 43 42 41
      {"ordered", {90, 1, 2, 2}, {{-1, -1, -1}, {41, 43, 42}, {-1, -1, -1}}},
      // order 2, 0, 1, then the two drawn entries 1 and 0; the third is 2
      {"drawn entries", {6305, 0, 0, 0, 1, 0}, {{-1, -1, -1}, {0, 2, 1}, {-1, -1, -1}}},
      // order 2, 0, 1; reel 2 rolls 7 (pictures 4 and 6 around a blank), reel 0 rolls 3 (symbol 1),
      // the last reel 1 rolls 2 and its drawn 2 becomes the 3
      {"loss", {20000, 0, 0, 0, 7, 4, 6, 3, 1, 2, 2}, {{-1, -1, 41}, {1, 3, -1}, {-1, -1, 43}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ScriptedSource source(plat::ScriptedSource::Fallback::Fail);
    for (int v : c.tape) source.PushInt(v);
    const cabinet::Outcome o = cabinet::Draw(t, source);
    EXPECT_EQ(source.remaining(), 0u);
    EXPECT_EQ(source.tape().size(), c.tape.size());
    for (int row = 0; row < 3; ++row)
      for (int reel = 0; reel < 3; ++reel)
        EXPECT_EQ(o.grid(row, reel), c.grid[static_cast<size_t>(row)][static_cast<size_t>(reel)])
            << "row " << row << " reel " << reel;
  }
}

}  // namespace
