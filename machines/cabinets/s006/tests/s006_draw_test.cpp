// Machine 006's outcome table and the cabinet fills it names, drawn from scripted and seeded
// sources without a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CabinetDraw.h"
#include "CabinetDrawChecks.h"
#include "CabinetMaths.h"
#include "engine/machine/ReelMachine.h"
#include "S006.h"
#include "plat/random.h"

namespace {

using cabinet::kBlank;
using cabinet::kWild;
using cabinet_test::DrawAt;
using cabinet_test::Line;

WinType TypeOf(int multiplier) {
  // The reel machine's tiers: 8, 14 and 20.
  int n = 0;
  for (int t : {8, 14, 20}) n += multiplier > t ? 1 : 0;
  return n == 0 ? WinType::Win : n == 1 ? WinType::BigWin : n == 2 ? WinType::MegaBigWin : WinType::SuperBigWin;
}

TEST(S006Table, ThresholdsGiveTheirCategoryMultiplierAndTier) {
  using Case = cabinet_test::TierBoundary;
  const Case cases[] = {
      {0, 1, 1000, WinType::SuperBigWin}, {1, 2, 500, WinType::SuperBigWin}, {3, 2, 500, WinType::SuperBigWin},
      {4, 3, 25, WinType::SuperBigWin},   {43, 3, 25, WinType::SuperBigWin}, {44, 4, 15, WinType::MegaBigWin},
      {103, 4, 15, WinType::MegaBigWin},  {104, 5, 6, WinType::Win},         {203, 5, 6, WinType::Win},
      {204, 6, 6, WinType::Win},          {303, 6, 6, WinType::Win},         {304, 7, 3, WinType::Win},
      {753, 7, 3, WinType::Win},          {754, 8, 3, WinType::Win},         {1203, 8, 3, WinType::Win},
      {1204, 9, 2, WinType::Win},         {1903, 9, 2, WinType::Win},        {1904, 0, 0, WinType::Win},
      {9999, 0, 0, WinType::Win},
  };
  cabinet_test::ExpectBoundaries(s006::Table(), cases, [](const Case& c, const cabinet::Outcome& o) {
    if (c.multiplier > 0) {
      EXPECT_EQ(TypeOf(o.multiplier), c.type);
    }
  });
}

TEST(S006Table, TheWildLineAtTheHighestBetPaysAThousandTimes) {
  const uint64_t top = s006::kBets.back();
  ASSERT_EQ(top, 15'000'000u);
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded, 5);
  source.PushInt(0);
  const SpinOutcome spin = cabinet::PlaySpin(s006::Table(), top, source);
  EXPECT_EQ(spin.stake, top);
  EXPECT_EQ(spin.won, 15'000'000'000ull);
  EXPECT_EQ(S006ReelMachine::Settle(100, top, 1000), 15'000'000'100ull);
}

TEST(S006Table, EveryDrawReturns9700OfTenThousandWith1904Hits) {
  const cabinet_test::TableReturn all = cabinet_test::EveryDraw(s006::Table());
  EXPECT_EQ(all.won, 9700u);
  EXPECT_EQ(all.hits, 1904);
}

TEST(S006Fills, WinningLinesShowTheirPatternBetweenBlanks) {
  const cabinet::OutcomeTable t = s006::Table();
  int wilds = 0;
  int cells = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    for (int r : {0, 2, 20, 80, 150, 250}) {
      const cabinet::Outcome o = DrawAt(t, r, seed);
      const int x = r == 0 ? kWild : t.rows[static_cast<size_t>(o.category - 1)].symbol;
      for (int reel = 0; reel < 3; ++reel) {
        SCOPED_TRACE(testing::Message() << "r " << r << " seed " << seed << " reel " << reel);
        EXPECT_TRUE(o.marked[static_cast<size_t>(reel)]);
        EXPECT_EQ(o.grid(0, reel), kBlank);
        EXPECT_EQ(o.grid(2, reel), kBlank);
        const int s = o.grid(1, reel);
        EXPECT_TRUE(s == x || s == kWild) << s;
        if (r != 0) {
          wilds += s == kWild ? 1 : 0;
          ++cells;
        }
      }
    }
    // Mixed: one 3, the others symbol 1, 2 or the wild.
    const cabinet::Outcome m = DrawAt(t, 500, seed);
    std::vector<int> line = Line(m);
    EXPECT_EQ(std::count(line.begin(), line.end(), 3), 1);
    for (int s : line) EXPECT_TRUE(s == 1 || s == 2 || s == 3 || s == kWild) << s;
    for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(m.grid(0, reel) + m.grid(2, reel), 2 * kBlank);
    // Anchors: exactly k zeros on the line, on the marked reels, between blanks.
    for (const auto& [r, k] : {std::pair{1000, 2}, std::pair{1500, 1}}) {
      const cabinet::Outcome a = DrawAt(t, r, seed);
      line = Line(a);
      EXPECT_EQ(std::count(line.begin(), line.end(), 0), k) << "seed " << seed;
      for (int reel = 0; reel < 3; ++reel) {
        const bool anchor = a.grid(1, reel) == 0;
        EXPECT_EQ(a.marked[static_cast<size_t>(reel)], anchor);
        EXPECT_NE(a.grid(1, reel), kWild);
        if (a.grid(1, reel) != kBlank) {
          EXPECT_EQ(a.grid(0, reel), kBlank);
          EXPECT_EQ(a.grid(2, reel), kBlank);
        } else {
          EXPECT_GE(a.grid(0, reel), 0);
          EXPECT_LE(a.grid(2, reel), 4);
        }
      }
    }
  }
  // The wild stands in for one reel in five.
  const double share = static_cast<double>(wilds) / cells;
  EXPECT_GT(share, 0.17);
  EXPECT_LT(share, 0.23);
}

TEST(S006Fills, ALossNeverShowsAPayingLine) {
  int lines = 0;
  cabinet_test::ExpectLosses(
      s006::Table(), 3000, [](uint32_t seed) { return 1904 + static_cast<int>(seed % 8096); },
      [&](const cabinet::Outcome&, const std::vector<int>& line) {
        for (int s : line) {
          EXPECT_NE(s, 0);
          EXPECT_NE(s, kWild);
        }
        EXPECT_LE(std::count(line.begin(), line.end(), 4), 1);
        const bool full = std::none_of(line.begin(), line.end(), [](int s) { return s == kBlank; });
        if (full) {
          ++lines;
          EXPECT_FALSE(line[0] == line[1] && line[1] == line[2]);
          std::multiset<int> set(line.begin(), line.end());
          const bool mixed =
              set.count(3) == 1 && std::all_of(line.begin(), line.end(), [](int s) { return s >= 1 && s <= 3; });
          EXPECT_FALSE(mixed);
        }
      });
  EXPECT_GT(lines, 0);
}

// Tapes: the order of every pattern's draws, with nothing left over.
TEST(S006Fills, TapesPinTheOrderOfDraws) {
  const std::vector<cabinet_test::Tape> tapes = {
      {"wild line", {0}, {{-1, -1, -1}, {20, 20, 20}, {-1, -1, -1}}},
      // reels 0, 1, 2 each roll for the wild
      {"three of 2", {50, 1, 9, 5}, {{-1, -1, -1}, {20, 2, 2}, {-1, -1, -1}}},
      // shuffle 0,0,0 gives the order 2, 0, 1; reel 2 rolls 5 then symbol 2, reel 0 the wild, reel 1 the 3
      {"mixed", {500, 0, 0, 0, 5, 2, 1}, {{-1, -1, -1}, {20, 3, 2}, {-1, -1, -1}}},
      // shuffle 2,2,2 gives 2, 0, 1; anchors on reels 2 and 0; reel 1 rolls 4 then symbol 4
      {"two anchors", {1000, 2, 2, 2, 4, 4}, {{-1, -1, -1}, {0, 4, 0}, {-1, -1, -1}}},
      // order 0, 1, 2; anchor reel 0; reel 1 rolls 7: symbols above and below; reel 2 rolls 2, symbol 3
      {"one anchor", {1500, 0, 1, 2, 7, 1, 4, 2, 3}, {{-1, 1, -1}, {0, -1, 3}, {-1, 4, -1}}},
      // order 2, 0, 1; reel 2 rolls 7 (symbols 1 and 4), reel 0 rolls 3 (symbol 2), the last reel 1
      // rolls 0 and its drawn 1 becomes the 4
      {"loss", {9000, 0, 0, 0, 7, 1, 4, 3, 2, 0, 1}, {{-1, -1, 1}, {2, 4, -1}, {-1, -1, 4}}},
  };
  cabinet_test::ExpectTapes(s006::Table(), tapes);
}

TEST(S006Fills, TheTeaserPairIsAnyTwoOfWildAndSeven) {
  const cabinet::OutcomeTable t = s006::Table();
  struct Case {
    int a, b;
    bool teaser;
  };
  for (const Case& c : {Case{20, 4, true}, Case{4, 4, true}, Case{20, 20, true}, Case{4, 3, false}, Case{0, 20, false},
                        Case{-1, 4, false}}) {
    EXPECT_EQ(cabinet::TeaserPair(t, c.a, c.b), c.teaser) << c.a << " " << c.b;
  }
}

// The test panel's tiers over a loss: the lowest row that shows the tier (no row pays from 9 to
// 14, so a big win shows the mega row), its three alike on the line, the wild one time in five.
TEST(S006Fills, TheWinTestReplacesALossWithTheLowestRowOfTheTier) {
  const cabinet::OutcomeTable t = s006::Table();
  struct Case {
    WinType tier;
    int category, multiplier, symbol;
  };
  for (const Case& c :
       {Case{WinType::BigWin, 4, 15, 2}, Case{WinType::MegaBigWin, 4, 15, 2}, Case{WinType::SuperBigWin, 3, 25, 3}}) {
    SCOPED_TRACE(static_cast<int>(c.tier));
    cabinet::Outcome o = DrawAt(t, 9999);
    plat::ScriptedSource source(plat::ScriptedSource::Fallback::Fail);
    for (int v : {5, 1, 9}) source.PushInt(v);  // the second reel's wild
    cabinet::ApplyWinCheat(t, o, c.tier, {8, 14, 20}, source);
    EXPECT_EQ(o.category, c.category);
    EXPECT_EQ(o.multiplier, c.multiplier);
    EXPECT_EQ(Line(o), (std::vector<int>{c.symbol, kWild, c.symbol}));
    EXPECT_EQ(o.marked, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(o.grid(0, 1), kBlank);
    EXPECT_EQ(o.grid(2, 1), kBlank);
  }
}

}  // namespace
