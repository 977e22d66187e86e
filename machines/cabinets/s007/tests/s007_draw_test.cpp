// Machine 007's outcome table, its fills, its test outcomes, the wheel's prize table and its maths
// entry, drawn from scripted and seeded sources without a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetMaths.h"
#include "S007.h"
#include "S007WheelMachine.h"
#include "plat/random.h"

namespace {

using cabinet::kBlank;
constexpr int kBonus = s007::kBonus;

// The pushed r is the first value the draw takes and picks the category; the fill's later draws
// come from the seed. The same r and seed therefore repeat the same grid.
cabinet::Outcome DrawAt(int r, uint32_t seed = 1) {
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded, seed);
  source.PushInt(r);
  return cabinet::Draw(s007::Table(), source);
}

// The pay line is the middle row, row 1.
std::vector<int> Line(const cabinet::Outcome& o) { return {o.grid(1, 0), o.grid(1, 1), o.grid(1, 2)}; }

TEST(S007Table, ThresholdsGiveTheirCategoryMultiplierAndBonus) {
  struct Case {
    int r;
    int category;
    int multiplier;
    bool bonus;
  };
  // The first and last r of each range, so a threshold moved by one fails: 15 is the last r that
  // pays 50 and 16 the first that pays 25.
  const Case cases[] = {
      {0, 1, 3000, false}, {1, 2, 50, false},   {15, 2, 50, false},  {16, 3, 25, false},  {50, 3, 25, false},
      {51, 4, 15, false},  {100, 4, 15, false}, {101, 5, 6, false},  {220, 5, 6, false},  {221, 6, 6, false},
      {340, 6, 6, false},  {341, 7, 3, false},  {690, 7, 3, false},  {691, 8, 3, false},  {1290, 8, 3, false},
      {1291, 9, 0, true},  {1490, 9, 0, true},  {1491, 0, 0, false}, {9999, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    const cabinet::Outcome o = DrawAt(c.r);
    EXPECT_EQ(o.category, c.category);
    EXPECT_EQ(o.multiplier, c.multiplier);
    EXPECT_EQ(o.bonus, c.bonus);
  }
  EXPECT_EQ(Line(DrawAt(0)), (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(Line(DrawAt(1400)), (std::vector<int>{kBonus, kBonus, kBonus}));
}

TEST(S007Table, EveryReelDrawReturns9665OfTenThousandWith1291WinsAnd200Bonuses) {
  const cabinet::OutcomeTable t = s007::Table();
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded, 11);
  int64_t multipliers = 0;
  int wins = 0;
  int bonuses = 0;
  for (int r = 0; r < t.range; ++r) {
    // One source serves the whole loop: each pushed r is used up by the next Draw, and the fills
    // between them run on the seeded values.
    source.PushInt(r);
    const cabinet::Outcome o = cabinet::Draw(t, source);
    multipliers += o.multiplier;
    wins += o.Won() ? 1 : 0;
    bonuses += o.bonus ? 1 : 0;
  }
  // Draws times multiplier, row by row: 1 x 3000 + 15 x 50 + 35 x 25 + 50 x 15 + 120 x 6 + 120 x 6
  // + 350 x 3 + 600 x 3 = 9665. The same counts add up to the 1291 wins, and r = 1291 to 1490 are
  // the 200 bonuses.
  EXPECT_EQ(multipliers, 9665);
  EXPECT_EQ(wins, 1291);
  EXPECT_EQ(bonuses, 200);
}

TEST(S007Fills, WinningLinesHoldTheirPatternBetweenBlanksAndPayTheirMultiplier) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    // Three alike: nothing drawn, no wild.
    for (const auto& [r, symbol] : {std::pair{0, 4}, std::pair{10, 3}, std::pair{30, 2}, std::pair{60, 1},
                                    std::pair{150, 0}, std::pair{1300, kBonus}}) {
      const cabinet::Outcome o = DrawAt(r, seed);
      EXPECT_EQ(Line(o), (std::vector<int>{symbol, symbol, symbol})) << r;
      // A symbol on the line has blanks above and below it, checked here as the sum of the two
      // cells.
      for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(o.grid(0, reel) + o.grid(2, reel), 2 * kBlank);
    }
    // Mixed: only 1 to 3, never three equal, each reel marked.
    std::vector<int> line = Line(DrawAt(300, seed));
    for (int s : line) EXPECT_TRUE(s >= 1 && s <= 3) << s;
    EXPECT_FALSE(line[0] == line[1] && line[1] == line[2]);
    // Anchors: exactly k zeros on the line, on the marked reels.
    for (const auto& [r, k] : {std::pair{500, 1}, std::pair{1000, 2}}) {
      // r = 500 falls in category 7 (341 to 690), which has one anchor, and r = 1000 in category 8
      // (691 to 1290), which has two.
      const cabinet::Outcome a = DrawAt(r, seed);
      line = Line(a);
      EXPECT_EQ(std::count(line.begin(), line.end(), 0), k) << r;
      for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(a.marked[static_cast<size_t>(reel)], line[reel] == 0);
    }
  }
}

TEST(S007Fills, TapesPinTheMixedOrderAndAnAnchorGridWhoseAnchorsDrawTheir0To9) {
  const cabinet::OutcomeTable t = s007::Table();
  {
    // The order 2, 0, 1 (swaps 0<->2, 1<->2, 2<->2); positions 0 and 1 take 2 and 3; position 2
    // follows 3 with 1.
    plat::ScriptedSource tape(plat::ScriptedSource::Fallback::Fail);
    tape.PushInts({250, 2, 2, 2, 2, 3});
    const cabinet::Outcome o = cabinet::Draw(t, tape);
    // Nothing left over means the draw took exactly the values on the tape, so a fill that draws
    // fewer is caught as well.
    EXPECT_EQ(tape.remaining(), 0u);
    EXPECT_EQ(o.category, 6);
    // Reel 2 is filled first and takes 2, reel 0 takes 3 and reel 1 takes 1, which reads 3, 1, 2
    // from left to right.
    EXPECT_EQ(Line(o), (std::vector<int>{3, 1, 2}));
  }
  {
    // One anchor in the identity order: reel 0 draws its 0-9 (7) and takes 0; reel 1 draws 6, so
    // rows 0 and 2 take 3 and 1; reel 2 draws 2, so its line takes 3.
    plat::ScriptedSource tape(plat::ScriptedSource::Fallback::Fail);
    tape.PushInts({400, 0, 1, 2, 7, 6, 3, 1, 2, 3});
    const cabinet::Outcome o = cabinet::Draw(t, tape);
    EXPECT_EQ(tape.remaining(), 0u);
    EXPECT_EQ(o.category, 7);
    // Reel 1 holds a blank on the line and symbols above and below; reels 0 and 2 are the other
    // way round.
    const int expected[3][3] = {{kBlank, 3, kBlank}, {0, kBlank, 3}, {kBlank, 1, kBlank}};
    for (int row = 0; row < 3; ++row)
      for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(o.grid(row, reel), expected[row][reel]) << row << "," << reel;
    EXPECT_EQ(o.marked, (std::array<bool, 3>{true, false, false}));
    // The draws' ranges: r, the order, then each reel's 0-9 and its cells (0 to 3, 1 to 3).
    const std::vector<plat::ScriptedSource::Draw>& draws = tape.tape();
    ASSERT_EQ(draws.size(), 10u);
    // hi is exclusive. Index 4 is reel 0's 0-9, index 6 the upper cell of reel 1 (0 to 3), and
    // index 9 the line cell of reel 2, whose lo of 1 keeps a second 0 off the line.
    EXPECT_EQ(draws[4].hi, 10);
    EXPECT_EQ(draws[6].hi, 4);
    EXPECT_EQ(draws[9].lo, 1);
    EXPECT_EQ(draws[9].hi, 4);
  }
}

TEST(S007Fills, LosingGridsNeverShowAWinABonusOrALineOfOnly1To3) {
  int blanks = 0;
  int fours = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    // Losing draws start at 1491, and the remainder is at most 8499, so r stays within 1491 to
    // 9990. The 3000 seeds give r = 1492 to 4491.
    const cabinet::Outcome o = DrawAt(1491 + static_cast<int>(seed % 8500), seed);
    ASSERT_EQ(o.category, 0);
    const std::vector<int> line = Line(o);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ": " << line[0] << " " << line[1] << " " << line[2]);
    EXPECT_EQ(o.marked, (std::array<bool, 3>{}));
    // Three blanks may stand on the line; three equal symbols never do.
    EXPECT_FALSE(line[0] != kBlank && line[0] == line[1] && line[1] == line[2]);
    // Three symbols from 1 to 3 would pay as the mixed line of category 6, even when they differ.
    EXPECT_FALSE(std::all_of(line.begin(), line.end(), [](int s) { return s >= 1 && s <= 3; }));
    for (int reel = 0; reel < 3; ++reel) {
      const int s = line[static_cast<size_t>(reel)];
      // A single 0 on the line already pays as an anchor, so a losing line holds none.
      EXPECT_NE(s, 0);
      EXPECT_NE(s, kBonus);
      if (s == kBlank) {
        // With a blank on the line the cells above and below hold symbols, and there a 0 is
        // allowed because it does not pay.
        ++blanks;
        for (int row : {0, 2}) EXPECT_TRUE(o.grid(row, reel) >= 0 && o.grid(row, reel) <= 4) << o.grid(row, reel);
      } else {
        fours += s == 4 ? 1 : 0;
        EXPECT_TRUE(s >= 1 && s <= 4);
        EXPECT_EQ(o.grid(0, reel) + o.grid(2, reel), 2 * kBlank);
      }
    }
  }
  // Both kinds of losing reel come up.
  EXPECT_GT(blanks, 1000);
  // The two minimums, out of 3000 x 3 = 9000 reels, keep the checks above from passing with one
  // branch hardly ever taken.
  EXPECT_GT(fours, 500);
}

TEST(S007TestOutcomes, TheWinTestReplacesABonusAndTheBonusTestReplacesAnyCategory) {
  const cabinet::OutcomeTable t = s007::Table();
  const std::array<int, 3> tiers{8, 14, 20};
  // One r of each kind: three alike, mixed, bonus and loss. The forced result must come out the
  // same whatever was drawn before.
  for (int r : {0, 300, 1300, 5000}) {
    SCOPED_TRACE(r);
    cabinet::Outcome win = DrawAt(r);
    // Nothing is pushed and the fallback is Fail, so neither forced fill may draw a value.
    plat::ScriptedSource source(plat::ScriptedSource::Fallback::Fail);
    // Both tests are armed here, and the win takes precedence over the bonus. The table's
    // multipliers jump from 6 to 15, so 15 is the lowest that reaches 14.
    cabinet::ApplyForced(t, win, {.win = true, .tier = WinType::MegaBigWin, .bonus = true}, tiers, source);
    EXPECT_FALSE(win.bonus);
    EXPECT_EQ(win.multiplier, 15);  // the lowest mega row: three BAR, whose fill draws nothing
    EXPECT_EQ(Line(win), (std::vector<int>{1, 1, 1}));
    cabinet::Outcome bonus = DrawAt(r);
    cabinet::ApplyForced(t, bonus, {.bonus = true}, tiers, source);
    EXPECT_TRUE(bonus.bonus);
    EXPECT_EQ(bonus.multiplier, 0);
    EXPECT_EQ(Line(bonus), (std::vector<int>{kBonus, kBonus, kBonus}));
    EXPECT_EQ(bonus.marked, (std::array<bool, 3>{true, true, true}));
  }
  cabinet::Forced forced;
  EXPECT_TRUE(cabinet::Forced::Parse("bonus", t, forced));
  EXPECT_TRUE(forced.bonus);
  EXPECT_TRUE(cabinet::Forced::Parse("win:4", t, forced));
  EXPECT_EQ(forced.tier, WinType::MegaBigWin);
  EXPECT_FALSE(cabinet::Forced::Parse("free", t, forced));
  // A table without a bonus row cannot be forced to one.
  EXPECT_FALSE(
      cabinet::Forced::Parse("bonus", cabinet::MakeTable(100, {{100, 2, cabinet::Fill::ThreeOf, 1}}, 5, {}), forced));
}

TEST(S007Wheel, ThePrizeTableGivesEachThresholdItsPieceAndMultiplier) {
  struct Case {
    int r, piece;
    uint64_t dividend;
  };
  // Both ends of each slot's range. The piece is checked beside the dividend because 10 to 19 and
  // 90 to 99 both pay nothing yet stop on different pieces, 3 and 8.
  const Case cases[] = {{0, 1, 30}, {1, 5, 15}, {2, 5, 15}, {3, 7, 9},  {5, 7, 9},  {6, 9, 7},  {9, 9, 7},
                        {10, 3, 0}, {19, 3, 0}, {20, 4, 6}, {24, 4, 6}, {25, 2, 5}, {34, 2, 5}, {35, 6, 3},
                        {59, 6, 3}, {60, 0, 2}, {89, 0, 2}, {90, 8, 0}, {99, 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    const S007WheelMachine::Prize p = S007WheelMachine::PrizeOf(c.r);
    EXPECT_EQ(p.piece, c.piece);
    EXPECT_EQ(p.dividend, c.dividend);
  }
  uint64_t sum = 0;
  int paying = 0;
  for (int r = 0; r < 100; ++r) {
    sum += S007WheelMachine::PrizeOf(r).dividend;
    paying += S007WheelMachine::PrizeOf(r).dividend > 0 ? 1 : 0;
  }
  // Weight times dividend: 30 + 30 + 27 + 28 + 0 + 30 + 50 + 75 + 60 + 0 = 330, or 3.3 bets for an
  // average bonus. The two empty slots weigh 10 each, which leaves 80 paying draws.
  EXPECT_EQ(sum, 330u);
  EXPECT_EQ(paying, 80);
}

TEST(S007Maths, EveryReelDrawWithTheWheelAfterEachBonusReturns10325TimesTheBet) {
  const cabinet::OutcomeTable t = s007::Table();
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded, 7);
  constexpr uint64_t kBet = 1000;
  uint64_t won = 0;
  uint64_t staked = 0;
  int bonuses = 0;
  int paidWheels = 0;
  for (int r = 0; r < t.range; ++r) {
    source.PushInt(r);
    // The category is looked up ahead of the spin because a wheel value may be queued only for a
    // bonus; after another draw it would be taken as a fill value or as the next r. Category 0 has
    // no row, hence the test before the index.
    const int category = cabinet::CategoryOf(t, r);
    // A bonus draw's fill draws nothing: the wheel's r comes next.
    if (category > 0 && t.rows[static_cast<size_t>(category - 1)].bonus) source.PushInt(r % 100);
    const SpinOutcome spin = s007::PlaySpin(t, kBet, source, {});
    if (spin.features.contains("bonus")) {
      ++bonuses;
      paidWheels += spin.wonBy.contains("bonus") ? 1 : 0;
    }
    won += spin.won;
    staked += spin.stake;
  }
  EXPECT_EQ(staked, 10'000 * kBet);
  // The 200 bonus draws run from 1291 to 1490, so r % 100 takes each wheel value twice: 9665 + 2 x
  // 330 = 10,325.
  EXPECT_EQ(won, 10'325 * kBet);
  EXPECT_EQ(bonuses, 200);
  // Twice the 80 paying wheel draws; the other 40 bonuses are listed as a feature but win nothing.
  EXPECT_EQ(paidWheels, 160);
}

}  // namespace
