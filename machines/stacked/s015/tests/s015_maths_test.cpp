// S015's maths entry: the free machines' exact return over scripted strips, the carried state
// (jackpot and free strips) restored on a fresh state, and the return on a fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "S015.h"
#include "StackedDraws.h"
#include "StackedWindowsCheck.h"
#include "plat/random.h"
#include "scene_fixture.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

class S015MathsTest : public plat::testing::SceneFixture {
 protected:
  S015MathsTest() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.registerGame = &RegisterS015;
    restart(std::move(cfg));
    entry = MachineMathsRegistry::Find(s015::kNumber);
  }
  const MachineMathsEntry* entry = nullptr;
};

// Every window a free machine can draw from small strips, evaluated on the 50 lines with pay table
// 15, pays on average what the closed form gives: per total bet, the sum over symbols x of
// m0(x) m1(x) [m4(x) p5(x) + (1 - m4(x)) p4(x)] (m_r: x's share of row r).
TEST_F(S015MathsTest, AFreeMachinePaysTheClosedFormOverEveryWindowOfItsStrips) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  stacked::LineEvaluator evaluator;
  ASSERT_TRUE(evaluator.Build(stacked::DrawSettings{}));
  // Uneven rows of 8 cells: row 1 (reel 1), row 2 (reels 2 to 4), row 5 (reel 5).
  const IntGrid strips{{0, 0, 7, 7, 7, 5, 3, 1}, {7, 7, 0, 5, 5, 5, 2, 6}, {0}, {0}, {7, 0, 0, 5, 4, 4, 4, 4}};
  const std::map<std::string, int>& pays = PayTable::GetDicPayTable();
  auto pay = [&](int x, int n) {
    const auto it = pays.find(fmt::format("{}_{}", x, n));
    return it == pays.end() ? 0.0 : static_cast<double>(it->second);
  };
  double closed = 0;
  for (int x = 0; x < 8; ++x) {
    double m[5] = {};
    for (int r : {0, 1, 4})
      for (int c = 0; c < 8; ++c) m[r] += strips(r, c) == x ? 1.0 / 8 : 0.0;
    closed += m[0] * m[1] * (m[4] * pay(x, 5) + (1 - m[4]) * pay(x, 4));
  }
  IntGrid window(3, 5);
  ReelSetInfo info;
  double sum = 0;
  int windows = 0;
  for (int b0 = 0; b0 < 8; ++b0)
    for (int b1 = 0; b1 < 8; ++b1)
      for (int b4 = 0; b4 < 8; ++b4) {
        plat::ScriptedSource draws;
        for (int b : {b0, b1, 0, 0, b4}) draws.PushInt(b);
        stacked::DrawStripFreeWindow(draws, strips, window);
        sum += stacked::LineDividend(evaluator, window, info) / static_cast<double>(s015::kLines);
        ++windows;
      }
  EXPECT_NEAR(sum / windows, closed, 1e-12);
  EXPECT_GT(closed, 0.5);
}

// The state a spin carries (the pool and the three machines' reshuffled free strips) read back on
// a fresh state plays the next spins as the state that carried it; text that is not such is refused.
TEST_F(S015MathsTest, AFreshStateRestoredFromTheSavedStatePlaysTheSameSpins) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  std::unique_ptr<MachineMaths> played = entry->create();
  plat::Mt19937Source results(5);
  played->Enter(results);
  ASSERT_TRUE(played->Force("free"));
  played->Spin(results, 0);  // five free spins reshuffle the strips
  const std::string saved = played->SavedState();
  std::unique_ptr<MachineMaths> fresh = entry->create();
  ASSERT_NE(fresh->SavedState(), saved) << "the free games changed the carried strips";
  std::unique_ptr<MachineMaths> replayed = entry->create();
  ASSERT_TRUE(replayed->RestoreState(saved));
  EXPECT_EQ(replayed->SavedState(), saved);
  for (int spin = 0; spin < 3; ++spin) {
    ASSERT_TRUE(played->Force(spin == 2 ? "jackpot" : "free") && replayed->Force(spin == 2 ? "jackpot" : "free"));
    plat::Mt19937Source a(40 + spin), b(40 + spin);
    const SpinOutcome x = played->Spin(a, 0), y = replayed->Spin(b, 0);
    EXPECT_EQ(x.won, y.won) << "spin " << spin;
  }
  for (const std::string& bad : {saved.substr(0, saved.size() - 1), saved + "|1", saved.substr(0, saved.find('|'))}) {
    std::unique_ptr<MachineMaths> state = entry->create();
    EXPECT_FALSE(state->RestoreState(bad));
  }
}

TEST_F(S015MathsTest, TheReturnLiesInItsBandOnAFixedSeed) {
  SLOT_STATISTICS_TEST();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  // Played as the maths report plays it: each block of 1,024 spins on a machine just entered.
  // +- 1.2 % at 1,000,000 spins.
  maths_test::PlayForFigures(
      "S015", *entry, {.spins = 1'000'000, .entering = maths_test::Entering::AsTheReport},
      {.low = 0.94, .high = 0.97, .frequencies = {{"free games", 50.24, 2.0}, {"bonus", 60.19, 2.5}}});
}

// A window whose every reel shows one symbol top to bottom pays as the engine's walk pays it on
// the machine's 50 lines.
TEST_F(S015MathsTest, StackedWindowsPayWhatTheEngineWalkPays) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  const int alphabet[] = {0, 5, 7, PayTable::WILD_SYMBOL, stacked::kJackpotSymbol, -1};
  const stacked_test::StackedWindowsSeen seen =
      stacked_test::ExpectStackedWindowsPayAsTheWalk(stacked::DrawSettings{}, alphabet);
  EXPECT_EQ(seen.windows, 6 * 6 * 6 * 6 * 6);
  EXPECT_GT(seen.paid, 1000);
  EXPECT_GT(seen.paidWithWild, 300);
}

// Windows drawn cell by cell, most of which no line can pay (the evaluator's shortcut), pay as
// the engine's walk pays them, listed or summed.
TEST_F(S015MathsTest, DrawnWindowsPayWhatTheEngineWalkPays) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  EXPECT_GT(stacked_test::ExpectDrawnWindowsPayAsTheWalk(stacked::DrawSettings{}, 15, 20'000), 2'000);
}

}  // namespace
