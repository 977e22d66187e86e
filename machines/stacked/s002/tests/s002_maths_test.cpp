// S002's maths entry and the generator it plays: the return and trigger rate on a fixed seed, the
// windows the generator lays past the welcome period, and the welcome script's tenth spin.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SpinInfo.h"
#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "engine/probability/ProbabilityManager.h"
#include "S002.h"
#include "StackedDraws.h"
#include "StackedWindowsCheck.h"
#include "plat/random.h"
#include "scene_fixture.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

class S002MathsTest : public plat::testing::SceneFixture {
 protected:
  S002MathsTest() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.registerGame = &RegisterS002;
    restart(std::move(cfg));
    entry = MachineMathsRegistry::Find(s002::kNumber);
  }
  // A generator over its own source and records, prepared as the base machine prepares it.
  void Generator(uint32_t seed, bool welcome) {
    player.SetWelcome(welcome);
    player.SetWelcome_Spin_Count(0);
    random = std::make_unique<plat::Mt19937Source>(seed);
    generator.Detached(random.get(), &player, &slot);
    generator.Set(3, 5, s002::kLines, 1, 3);
  }
  IntGrid Window(const SpinInfo& spin) const {
    IntGrid w(3, 5);
    for (size_t i = 0; i < spin.symbolList.size() && i < 15; ++i)
      w(static_cast<int>(i) / 5, static_cast<int>(i) % 5) = spin.symbolList[i];
    return w;
  }
  const MachineMathsEntry* entry = nullptr;
  MyInfo player;
  SlotInfo slot;
  std::unique_ptr<plat::Mt19937Source> random;
  ProbabilityGenerator generator;
};

TEST_F(S002MathsTest, ReturnsItsFigureAndTriggersFreeGamesOnFortyPercentOfSpins) {
  SLOT_STATISTICS_TEST();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  constexpr int kSpins = 400'000;
  const maths_test::MathsRun run = maths_test::Play(
      *entry, {.spins = kSpins, .seed = 7, .entering = maths_test::Entering::AsTheReport, .features = {"free games"}});
  // SD 1.50 total bets per spin.
  EXPECT_NEAR(run.Rtp(), 0.9717, 1.96 * 1.50 / std::sqrt(static_cast<double>(kSpins)));
  const double p = 0.406;
  EXPECT_NEAR(run.Rate("free games"), p, 1.96 * std::sqrt(p * (1 - p) / kSpins) * 1.5);
}

// Past the welcome period: a base window holds no jackpot symbol and pays nothing unless it
// triggers; a free machine's window holds no special and pays a whole line pay on every line or
// nothing; the last free spin of a series that has won nothing wins.
TEST_F(S002MathsTest, GeneratorWindowsPayOnlyInFreeGamesAndOnEveryLine) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  ReelSetInfo info;
  int triggers = 0;
  int paidMachines = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Generator(seed, false);
    for (int n = 0; n < 150; ++n) {
      SpinInfo spin;
      generator.NormalGameStrip(spin);
      ASSERT_EQ(spin.symbolList.size(), 15u);
      const IntGrid w = Window(spin);
      const stacked::SpecialCounts counts = stacked::CountSpecials(w, info);
      EXPECT_EQ(counts.jackpot, 0);
      const stacked::Feature f = s002::Trigger(counts, info);
      if (f != stacked::Feature::FreeGames) {
        EXPECT_EQ(PayTable::CheckPayout(info, w), 0) << "seed " << seed << " spin " << n;
        continue;
      }
      ++triggers;
      slot.FreeGamesTotalPayout = 0;
      for (slot.FreeGamesCount = s002::FreeGames(counts.free + counts.jackpot); slot.FreeGamesCount > 0;
           --slot.FreeGamesCount) {
        generator.FreeGameWinCheck();
        bool won = false;
        for (int m = 0; m < 3; ++m) {
          generator.FreeGameStrip(spin, m);
          const IntGrid fw = Window(spin);
          const stacked::SpecialCounts fc = stacked::CountSpecials(fw, info);
          EXPECT_EQ(fc.free + fc.jackpot, 0);
          const int divided = PayTable::CheckPayout(info, fw);
          EXPECT_EQ(divided % s002::kLines, 0) << divided;
          if (divided > 0) {
            won = true;
            ++paidMachines;
            EXPECT_EQ(static_cast<int>(info.winLineList.size()), s002::kLines);
          }
        }
        if (won) slot.FreeGamesTotalPayout += 1;
        if (slot.FreeGamesCount == 1) {
          EXPECT_GT(slot.FreeGamesTotalPayout, 0u) << "seed " << seed;
        }
      }
    }
  }
  EXPECT_GT(triggers, 1000);
  EXPECT_GT(paidMachines, 0);
}

TEST_F(S002MathsTest, TheWelcomeScriptsTenthSpinAwardsFiveFreeGames) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  Generator(3, true);
  ReelSetInfo info;
  for (int n = 0; n < 10; ++n) {
    SpinInfo spin;
    generator.NormalGameStrip(spin);
    const stacked::SpecialCounts counts = stacked::CountSpecials(Window(spin), info);
    const stacked::Feature f = s002::Trigger(counts, info);
    if (n < 9) {
      EXPECT_NE(f, stacked::Feature::FreeGames) << "spin " << n;
    } else {
      ASSERT_EQ(f, stacked::Feature::FreeGames);
      EXPECT_EQ(s002::FreeGames(counts.free + counts.jackpot), 5);
    }
  }
}

}  // namespace

namespace {

// The planned line rule pays what the pay table's own rule pays, line for line, on windows with
// and without wilds, specials and lines of wilds.
TEST_F(S002MathsTest, ThePlannedLineRuleIsThePayTablesRule) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  stacked::LineEvaluator evaluator;
  ASSERT_TRUE(evaluator.Build(s002::LineSettings()));
  plat::Mt19937Source draws(11);
  const int symbols[] = {0, 1, 2, 3, 4, 5, 6, 7, PayTable::WILD_SYMBOL, stacked::kFreeSymbol, stacked::kJackpotSymbol};
  int paid = 0, wild = 0;
  for (int k = 0; k < 20'000; ++k) {
    IntGrid window(3, 5);
    // Few symbols per window, so that runs are common; now and then a whole row of wilds.
    const int kinds = 2 + k % 3;
    for (int row = 0; row < 3; ++row)
      for (int reel = 0; reel < 5; ++reel) {
        const int pick = draws.RangeInt(0, kinds + 1);
        window(row, reel) = pick == kinds ? symbols[8 + draws.RangeInt(0, 3)] : symbols[(k + pick) % 8];
      }
    if (k % 50 == 0)
      for (int reel = 0; reel < 5; ++reel) window(1, reel) = PayTable::WILD_SYMBOL;
    ReelSetInfo planned, walked;
    const int a = evaluator.Evaluate(window, planned);
    const int b = PayTable::CheckPayout(walked, window);
    ASSERT_EQ(a, b) << "window " << k;
    ASSERT_EQ(planned.winLineList.size(), walked.winLineList.size()) << "window " << k;
    for (size_t i = 0; i < planned.winLineList.size(); ++i) {
      EXPECT_EQ(planned.winLineList[i].Line, walked.winLineList[i].Line);
      EXPECT_EQ(planned.winLineList[i].SameCount, walked.winLineList[i].SameCount);
      EXPECT_EQ(planned.winLineList[i].Dividend, walked.winLineList[i].Dividend);
    }
    paid += a > 0;
    for (int c = 0; c < 15; ++c) wild += window.cells()[static_cast<size_t>(c)] == PayTable::WILD_SYMBOL;
  }
  EXPECT_GT(paid, 1000) << "the windows pay often enough to compare";
  EXPECT_GT(wild, 1000);
}

// A free machine's window, every reel one symbol top to bottom, pays by the pay table's own rule
// on every one of them: wilds leading, inside and alone, specials and blanks ending the run.
TEST_F(S002MathsTest, StackedWindowsPayThePayTablesRule) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  const int alphabet[] = {0, 3, 7, PayTable::WILD_SYMBOL, stacked::kFreeSymbol, stacked::kJackpotSymbol, -1};
  const stacked_test::StackedWindowsSeen seen =
      stacked_test::ExpectStackedWindowsPayAsTheWalk(s002::LineSettings(), alphabet);
  EXPECT_EQ(seen.windows, 7 * 7 * 7 * 7 * 7);
  EXPECT_GT(seen.paid, 500);
  EXPECT_GT(seen.paidWithWild, 100);
}

// Windows drawn cell by cell, most of which no line can pay (the evaluator's shortcut), pay by
// the pay table's own rule, listed or summed.
TEST_F(S002MathsTest, DrawnWindowsPayThePayTablesRule) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  EXPECT_GT(stacked_test::ExpectDrawnWindowsPayAsTheWalk(s002::LineSettings(), 2, 20'000), 500);
}

}  // namespace
