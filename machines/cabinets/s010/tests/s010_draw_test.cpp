// Machine 010's two tables, placements, losing fill and maths entry, drawn from scripted and
// seeded sources without a scene, and checked against a scorer written from the pay rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetDrawChecks.h"
#include "CabinetMaths.h"
#include "S010.h"
#include "plat/random.h"

namespace {

using cabinet::kBlank;
using cabinet_test::DrawAt;
using cabinet_test::DrawTape;
using cabinet_test::Line;
constexpr int S = s010::kSapphire;
constexpr int R = s010::kRuby;
constexpr int C = s010::kCrown;

bool Special(int s) { return s >= S && s <= C; }
bool Normal(int s) { return s >= 0 && s <= 5; }

// The pay rules as a player reads them: three alike pay 25, 18, 12, 8, 4, 2 (5 down to 0); a normal
// symbol (or a blank, as 1) pays its three-alike value times 9 with a crown and a ruby beside it,
// times 3 on both sides of a centre crown, times 6 with a ruby and a sapphire, times 3 as a pair
// beside a ruby and times 2 as a pair beside a sapphire; ruby crown ruby 1000, sapphire crown ruby
// 250, 3 or 4 with two 5s 3, 0 or 1 with two 2s 1. A free game without a row pays 3.
int Score(std::vector<int> line, bool freeGame) {
  static const int kThree[] = {2, 4, 8, 12, 18, 25};
  auto value = [](int s) { return s == kBlank ? 1 : kThree[s]; };
  std::vector<int> sorted = line;
  std::sort(sorted.begin(), sorted.end());
  const int crowns = static_cast<int>(std::count(line.begin(), line.end(), C));
  const int rubies = static_cast<int>(std::count(line.begin(), line.end(), R));
  const int sapphires = static_cast<int>(std::count(line.begin(), line.end(), S));
  std::vector<int> others;
  for (int s : line)
    if (!Special(s)) others.push_back(s);
  int pay = 0;
  if (line == std::vector<int>{R, C, R}) {
    pay = 1000;
  } else if (sorted == std::vector<int>{S, R, C} && line[1] == C) {
    pay = 250;
  } else if (others.size() == 3 && Normal(line[0]) && line[0] == line[1] && line[1] == line[2]) {
    pay = kThree[line[0]];
  } else if (crowns == 1 && rubies == 1 && others.size() == 1 && line[1] == C) {
    pay = 9 * value(others[0]);
  } else if (line[1] == C && others.size() == 2 && others[0] == others[1]) {
    pay = 3 * value(others[0]);
  } else if (rubies == 1 && sapphires == 1 && others.size() == 1) {
    pay = 6 * value(others[0]);
  } else if (crowns == 0 && others.size() == 2 && others[0] == others[1] && line[1] == others[0] &&
             (rubies == 1 || sapphires == 1)) {
    pay = (rubies == 1 ? 3 : 2) * value(others[0]);
  } else if (others.size() == 3 && line[1] == 5 && line[2] == 5 && (line[0] == 3 || line[0] == 4)) {
    pay = 3;
  } else if (others.size() == 3 && std::count(others.begin(), others.end(), 5) == 2 &&
             std::count_if(others.begin(), others.end(), [](int s) { return s == 3 || s == 4; }) == 1) {
    pay = 3;
  } else if (others.size() == 3 && std::count(others.begin(), others.end(), 2) == 2 &&
             std::count_if(others.begin(), others.end(), [](int s) { return s == 0 || s == 1; }) == 1) {
    pay = 1;
  }
  if (freeGame && pay == 0 && line[1] == C) pay = 3;
  return pay;
}

TEST(S010Table, EveryBaseDrawPaysTheTableAndTheScorerAgrees) {
  const cabinet::OutcomeTable t = s010::Table();
  int hits = 0, triggers = 0;
  int64_t paid = 0;
  for (int r = 0; r < t.range; ++r) {
    const cabinet::Outcome o = DrawAt(t, r, static_cast<uint32_t>(r) + 1);
    ASSERT_EQ(Score(Line(o), false), o.multiplier) << "r " << r;
    hits += o.Won();
    triggers += o.freeGames > 0;
    paid += o.multiplier;
    ASSERT_EQ(o.freeGames > 0, o.grid(1, 1) == C) << "r " << r;
  }
  EXPECT_EQ(hits, 52670);
  EXPECT_EQ(paid, 658300);
  EXPECT_EQ(triggers, 10370);
}

TEST(S010Table, EveryFreeDrawPaysAtLeastThreeAndHoldsTheCrown) {
  const cabinet::OutcomeTable t = s010::FreeTable();
  int rows = 0;
  int64_t paid = 0;
  for (int r = 0; r < t.range; ++r) {
    const cabinet::Outcome o = DrawAt(t, r, static_cast<uint32_t>(r) + 7);
    ASSERT_EQ(o.grid(1, 1), C) << "r " << r;
    ASSERT_EQ(o.grid(0, 1), kBlank);
    ASSERT_EQ(o.grid(2, 1), kBlank);
    ASSERT_GE(o.multiplier, 3);
    ASSERT_EQ(Score(Line(o), true), o.multiplier) << "r " << r;
    ASSERT_EQ(o.freeGames, 0);
    rows += o.category > 0;
    paid += o.multiplier;
  }
  EXPECT_EQ(rows, 7370);
  EXPECT_EQ(paid, 539790);
}

TEST(S010Table, TheCountDrawsGiveOneTwoOrThreeGames) {
  int games = 0;
  for (int n = 0; n < 10; ++n) games += s010::CountOf(n);
  EXPECT_EQ(games, 19);
  struct Case {
    int n, games;
  };
  for (const Case c : {Case{0, 1}, {2, 1}, {3, 2}, {7, 2}, {8, 3}, {9, 3}}) {
    // Row 0 draws nothing but r: the next value is the count.
    const cabinet::Outcome o = DrawTape(s010::Table(), {0, c.n});
    EXPECT_EQ(o.freeGames, c.games) << "n " << c.n;
  }
}

TEST(S010Table, BoundariesGiveTheirRowAndMultiplier) {
  struct Case {
    int r, category, multiplier;
    bool free;
  };
  const Case cases[] = {{0, 1, 1000, true},    {19, 1, 1000, true},  {20, 2, 250, true},      {10769, 8, 2, false},
                        {10770, 9, 225, true}, {13419, 15, 9, true}, {13420, 16, 150, false}, {25969, 24, 1, false},
                        {25970, 25, 75, true}, {33569, 31, 3, true}, {33570, 32, 75, false},  {52669, 45, 2, false},
                        {52670, 0, 0, false},  {99999, 0, 0, false}};
  const cabinet::OutcomeTable t = s010::Table();
  cabinet_test::ExpectBoundaries(t, cases,
                                 [](const Case& c, const cabinet::Outcome& o) { EXPECT_EQ(o.freeGames > 0, c.free); });
  EXPECT_EQ(Line(DrawAt(t, 0)), (std::vector<int>{R, C, R}));
  const std::vector<int> last = Line(DrawAt(t, 52669));
  EXPECT_EQ(last[1], kBlank);
  EXPECT_TRUE((last[0] == S && last[2] == kBlank) || (last[0] == kBlank && last[2] == S));
}

TEST(S010Table, FreeBoundaries) {
  const cabinet::OutcomeTable t = s010::FreeTable();
  struct Case {
    int r, multiplier;
    std::vector<int> line;
  };
  const Case cases[] = {
      {0, 1000, {R, C, R}}, {7369, 6, {0, C, 0}}, {7370, 3, {kBlank, C, kBlank}}, {99999, 3, {kBlank, C, kBlank}}};
  for (const Case& c : cases) {
    const cabinet::Outcome o = DrawAt(t, c.r);
    EXPECT_EQ(o.multiplier, c.multiplier) << "r " << c.r;
    EXPECT_EQ(Line(o), c.line) << "r " << c.r;
  }
  const cabinet::Outcome alone = DrawAt(t, 7370);
  EXPECT_EQ(alone.marked, (std::array<bool, 3>{false, true, false}));
}

// The placements with their blanks and marks, every value scripted: the mirror value or the
// order first, then the off-line cells reel by reel, the trigger's count last.
TEST(S010Table, PlacementsAndMarksFollowTheirDrawOrder) {
  using Marks = std::array<bool, 3>;
  const std::vector<cabinet_test::Tape> tapes = {
      // Row 14 as listed: the blank reel 0 shows two normals and is not marked.
      {"row 14",
       {12420, 0, 4, 5, 0},
       {{4, kBlank, kBlank}, {kBlank, C, R}, {5, kBlank, kBlank}},
       Marks{false, true, true}},
      // Row 14 mirrored: the ruby on reel 0, the blank on reel 2.
      {"row 14 mirrored",
       {12420, 1, 0, 2, 0},
       {{kBlank, kBlank, 0}, {R, C, kBlank}, {kBlank, kBlank, 2}},
       Marks{true, true, false}},
      // Row 21 with order 0 1 2 (each position swapped with itself): the blank reel 2's pictures 6
      // and 7 are 41 and 42; every reel marked.
      {"row 21",
       {15970, 0, 1, 2, 6, 7},
       {{kBlank, kBlank, S}, {R, S, kBlank}, {kBlank, kBlank, R}},
       Marks{true, true, true}},
      // Row 30: reels 0 and 2 off-line pictures, only reel 1 marked.
      {"row 30",
       {30570, 0, 1, 6, 7, 0},
       {{0, kBlank, S}, {kBlank, C, kBlank}, {1, kBlank, R}},
       Marks{false, true, false}},
      // Row 37 with order 0 1 2: the ruby on reel 0 (marked alone), reel 1 normals, reel 2 pictures.
      {"row 37",
       {38120, 0, 1, 2, 3, 4, 7, 0},
       {{kBlank, 3, R}, {R, kBlank, kBlank}, {kBlank, 4, 0}},
       Marks{true, false, false}},
      // Row 44 with order 2 1 0 (0 swapped with 2, then each with itself): the sapphire on reel 2;
      // reel 1's normals are drawn before reel 0's pictures.
      {"row 44",
       {47670, 2, 1, 2, 5, 1, 7, 6},
       {{R, 5, kBlank}, {kBlank, kBlank, S}, {S, 1, kBlank}},
       Marks{false, false, true}},
  };
  cabinet_test::ExpectTapes(s010::Table(), tapes);
}

TEST(S010Table, SideRowsPutTheirSpecialOnAnOuterReel) {
  const cabinet::OutcomeTable t = s010::Table();
  for (int r = 33570; r < 52670; r += 37) {
    const cabinet::Outcome o = DrawAt(t, r, static_cast<uint32_t>(r));
    const std::vector<int> line = Line(o);
    EXPECT_TRUE(Special(line[0]) || Special(line[2])) << "r " << r;
    EXPECT_FALSE(Special(line[1])) << "r " << r;
  }
}

// Over many seeds a loss shows no special and never three of one group on the line.
TEST(S010Table, LossesNeverShowAPayingLine) {
  cabinet_test::ExpectLosses(
      s010::Table(), 20000, [](uint32_t seed) { return 52670 + static_cast<int>(seed % 47330); },
      [](const cabinet::Outcome& o, const std::vector<int>& line) {
        ASSERT_EQ(Score(line, false), 0);
        for (int s : line) ASSERT_FALSE(Special(s));
        ASSERT_EQ(o.marked, (std::array<bool, 3>{}));
        ASSERT_EQ(o.freeGames, 0);
      });
}

// The losing fill's draws: the order, then c before m on every reel; the last reel's second draw
// is shown, unless the first two reels already show one group.
TEST(S010Table, TheLosingFillsDrawOrder) {
  struct Case {
    const char* name;
    std::vector<int> values;
    std::vector<int> line;
  };
  const Case cases[] = {
      // Order 0 1 2 (each swap with itself); reels 0 and 1 both low (0, 1): reel 2 draws 2 then 4
      // and shows the high 4.
      {"one group shown: the other", {99999, 0, 1, 2, 0, 0, 0, 0, 0, 1, 0, 0, 2, 4}, {0, 1, 4}},
      // Reels 0 high (3) and 1 low (1): the second draw (high 5 after a low 2) is shown.
      {"mixed: the second draw", {99999, 0, 1, 2, 0, 9, 3, 0, 0, 1, 0, 0, 2, 5}, {3, 1, 5}},
      // Reels 0 and 1 both high (3, 5), reel 2 draws high 4 then low 0: the low 0.
      {"high pair: the low draw", {99999, 0, 1, 2, 0, 9, 3, 0, 9, 5, 0, 9, 4, 0}, {3, 5, 0}},
      // Reels 0 and 1 both low, reel 2 draws high 5 first then low 1: the high 5 (outside the group).
      {"low pair: the first draw", {99999, 0, 1, 2, 0, 0, 2, 0, 0, 2, 0, 9, 5, 1}, {2, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const cabinet::Outcome o = DrawTape(s010::Table(), c.values);
    EXPECT_EQ(Line(o), c.line);
  }
}

TEST(S010Table, TheTeaserTable) {
  const cabinet::OutcomeTable t = s010::Table();
  auto teases = [](const cabinet::Outcome& o) { return s010::TeaserPair(o.grid(1, 0), o.grid(1, 1)); };
  const int thresholds[] = {20,    120,   520,   1020,  2020,  3270,  5770,  10770, 10870, 11020, 11220, 11520,
                            11920, 12420, 13420, 13570, 13770, 14070, 14470, 14970, 15970, 17970, 20970, 25970,
                            26270, 26670, 27070, 27570, 28570, 30570, 33570, 33870, 34220, 34620, 35120, 36120,
                            38120, 41120, 41470, 41870, 42370, 43170, 44670, 47670, 52670};
  auto always = [](int row) { return row <= 4 || (row >= 31 && row <= 33) || (row >= 38 && row <= 40); };
  auto never = [](int row) {
    return (row >= 5 && row <= 7) || (row >= 23 && row <= 30) || (row >= 34 && row <= 37) || row >= 41;
  };
  for (int row = 0; row < 45; ++row) {
    const int first = row == 0 ? 0 : thresholds[row - 1];
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      const cabinet::Outcome o = DrawAt(t, first, seed);
      if (always(row)) {
        EXPECT_TRUE(teases(o)) << "row " << row;
      }
      if (never(row)) {
        EXPECT_FALSE(teases(o)) << "row " << row;
      }
      if (row >= 8 && row <= 14) {
        EXPECT_EQ(teases(o), o.grid(1, 0) == R) << "row " << row;
      }
    }
  }
  EXPECT_TRUE(s010::TeaserPair(4, 4));
  EXPECT_FALSE(s010::TeaserPair(2, 2));
  EXPECT_FALSE(s010::TeaserPair(4, 5));
}

// The maths entry plays the free games at once: base r 0 (x1000), a count of 3, then free r
// 0 (x1000), 7,369 (x6) and 7,370 (x3, its four off-line pictures last); free rows 0 and 14 draw
// nothing after r.
TEST(S010Maths, AScriptedSeriesPaysTheTriggerAndEveryGame) {
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Fail);
  source.PushInts({0, 8, 0, 7369, 7370, 3, 7, 0, 1});
  const SpinOutcome spin = s010::PlaySpin(s010::Table(), 1000, source, {});
  EXPECT_EQ(spin.stake, 1000u);
  EXPECT_EQ(spin.won, (1000u + 1000u + 6u + 3u) * 1000u);
}

TEST(S010Maths, TheFreeTestKeepsTheDrawnMultiplier) {
  cabinet::Forced forced;
  ASSERT_TRUE(cabinet::Forced::Parse("free", s010::Table(), forced));
  EXPECT_TRUE(forced.freeGames);
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded, 3);
  // A loss (nothing paid on the reels), the free test's count of one game, then a free game past
  // the table's rows: 3 times the bet.
  source.PushInts({99999, 0, 1, 2, 9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 0, 99999, 0, 0, 0, 0});
  const SpinOutcome spin = s010::PlaySpin(s010::Table(), 1000, source, forced);
  EXPECT_EQ(spin.won, 3000u);
  cabinet::Forced s006;
  cabinet::OutcomeTable plain = s010::Table();
  plain.hasFreeGames = false;
  EXPECT_FALSE(cabinet::Forced::Parse("free", plain, s006));
}

}  // namespace
