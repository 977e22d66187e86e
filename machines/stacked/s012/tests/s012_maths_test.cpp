// S012's maths entry on a fixed seed, and the planned line evaluation against the engine's walk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/machine/MachineMaths.h"
#include "engine/paytable/PayTable.h"
#include "S012.h"
#include "StackedDraws.h"
#include "StackedWindowsCheck.h"
#include "plat/random.h"
#include "scene_fixture.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

class S012MathsTest : public plat::testing::SceneFixture {
 protected:
  S012MathsTest() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.registerGame = &RegisterS012;
    restart(std::move(cfg));
    entry = MachineMathsRegistry::Find(s012::kNumber);
  }
  const MachineMathsEntry* entry = nullptr;
};

TEST_F(S012MathsTest, ThePlannedEvaluationPaysWhatTheEngineWalkPays) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  const stacked::DrawSettings d = s012::Draw();
  stacked::LineEvaluator evaluator;
  ASSERT_TRUE(evaluator.Build(d));
  IntGrid w;
  ReelSetInfo planned, walked;
  int paying = 0;
  for (uint32_t seed = 1; seed <= 30'000; ++seed) {
    plat::Mt19937Source random(seed);
    if (seed % 3 == 0)
      stacked::DrawFreeWindow(random, d, w);
    else
      stacked::DrawBaseWindow(random, d, {}, w);
    if (seed % 7 == 0) w(random.RangeInt(0, 3), random.RangeInt(0, 5)) = PayTable::WILD_SYMBOL;
    const int a = evaluator.Evaluate(w, planned);
    const int b = PayTable::CheckEtcPayout(walked, w, d.etcSymbols, d.etcSameCount);
    ASSERT_EQ(a, b) << "seed " << seed;
    ASSERT_EQ(planned.winLineList.size(), walked.winLineList.size()) << "seed " << seed;
    for (size_t k = 0; k < planned.winLineList.size(); ++k) {
      ASSERT_EQ(planned.winLineList[k].Line, walked.winLineList[k].Line);
      ASSERT_EQ(planned.winLineList[k].SameCount, walked.winLineList[k].SameCount);
      ASSERT_EQ(planned.winLineList[k].Dividend, walked.winLineList[k].Dividend);
    }
    paying += a > 0;
  }
  EXPECT_GT(paying, 3'000);
}

// The jackpot carried into a spin, saved as text and restored on a fresh state, pays what the
// state that carried it pays; text that is not a jackpot list is refused.
TEST_F(S012MathsTest, AFreshStateRestoredFromTheSavedJackpotPaysTheSameJackpot) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  std::unique_ptr<MachineMaths> played = entry->create();
  plat::Mt19937Source results(7);
  played->Enter(results);
  for (int i = 0; i < 5; ++i) played->Spin(results, entry->defaultBet);  // the pool fed, fractions and all
  const std::string saved = played->SavedState();
  ASSERT_FALSE(saved.empty());
  std::unique_ptr<MachineMaths> replayed = entry->create();
  ASSERT_TRUE(replayed->RestoreState(saved));
  EXPECT_EQ(replayed->SavedState(), saved);
  ASSERT_TRUE(played->Force("jackpot") && replayed->Force("jackpot"));
  plat::Mt19937Source a(11), b(11);
  const SpinOutcome paid = played->Spin(a, entry->defaultBet);
  const SpinOutcome replay = replayed->Spin(b, entry->defaultBet);
  ASSERT_EQ(paid.features.count("jackpot"), 1u);
  EXPECT_GT(paid.won, 0u);
  EXPECT_EQ(replay.won, paid.won);
  // A fresh state with nothing restored has no jackpot to pay.
  std::unique_ptr<MachineMaths> fresh = entry->create();
  ASSERT_TRUE(fresh->RestoreState(""));
  ASSERT_TRUE(fresh->Force("jackpot"));
  plat::Mt19937Source c(11);
  EXPECT_EQ(fresh->Spin(c, entry->defaultBet).won, 0u);

  for (const char* bad : {"x", "12", "12 ", " 12 3", "12 3;", "12 3;4", "12 -3", "12 nan", "12 3 4", "12 3x"}) {
    std::unique_ptr<MachineMaths> state = entry->create();
    ASSERT_TRUE(state->RestoreState(saved));
    EXPECT_FALSE(state->RestoreState(bad)) << "'" << bad << "'";
    EXPECT_EQ(state->SavedState(), saved) << "'" << bad << "' changed the state";
  }
}

TEST_F(S012MathsTest, TheReturnLiesInItsBandOnAFixedSeed) {
  SLOT_STATISTICS_TEST();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  // Played as the maths report plays it: each block of 1,024 spins on a machine just entered.
  maths_test::PlayForFigures(
      "S012", *entry, {.spins = 1'000'000, .entering = maths_test::Entering::AsTheReport},
      {.low = 0.94, .high = 0.97, .frequencies = {{"free games", 50.2, 2.0}, {"bonus", 60.2, 2.5}}});
}

// A free window, every reel one symbol top to bottom, pays as the engine's walk pays it: the
// short runs of the extra symbols, wilds standing in and a line of wilds paying as the wild.
TEST_F(S012MathsTest, StackedWindowsPayWhatTheEngineWalkPays) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  const int alphabet[] = {1, 5, 7, PayTable::WILD_SYMBOL, stacked::kBonusSymbol, -1};
  const stacked_test::StackedWindowsSeen seen = stacked_test::ExpectStackedWindowsPayAsTheWalk(s012::Draw(), alphabet);
  EXPECT_EQ(seen.windows, 6 * 6 * 6 * 6 * 6);
  EXPECT_GT(seen.paid, 1000);
  EXPECT_GT(seen.paidWithWild, 300);
}

// Windows drawn cell by cell, most of which no line can pay (the evaluator's shortcut), pay as
// the engine's walk pays them, listed or summed.
TEST_F(S012MathsTest, DrawnWindowsPayWhatTheEngineWalkPays) {
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  EXPECT_GT(stacked_test::ExpectDrawnWindowsPayAsTheWalk(s012::Draw(), 12, 20'000), 2'000);
}

}  // namespace
