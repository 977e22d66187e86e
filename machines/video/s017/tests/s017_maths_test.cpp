// S017's maths entry is S021's game under S017's number and bets: on one seed the two entries
// draw the same outcome spin by spin, in multiples of the stake, features included.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/machine/MachineMaths.h"
#include "VideoReelMachine.h"
#include "S017.h"
#include "S021.h"
#include "plat/random.h"
#include "VideoScene.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

void RegisterBoth(plat::Registries& r) {
  RegisterS021(r);
  RegisterS017(r);
}

class S017MathsTest : public video_test::VideoScene<&RegisterBoth> {};

TEST_F(S017MathsTest, DrawsS021sOutcomesSpinBySpinAtItsOwnBets) {
  SLOT_STATISTICS_TEST();
  const MachineMathsEntry* s017 = MachineMathsRegistry::Find(s017::kNumber);
  const MachineMathsEntry* s021 = MachineMathsRegistry::Find(s021::kNumber);
  ASSERT_NE(s017, nullptr);
  ASSERT_NE(s021, nullptr);
  EXPECT_EQ(s017->betCount, 23);
  ASSERT_TRUE(s017->prepare());
  ASSERT_TRUE(s021->prepare());
  // S017 played for its figures, S021 spun beside it on a stream of the same seed.
  std::unique_ptr<MachineMaths> b = s021->create();
  plat::Mt19937Source rb(31);
  const auto forceFreeNowAndThen = [&](int i, MachineMaths& a) {
    if (i % 5000 != 0) return;  // the test panel's free games now and then
    ASSERT_TRUE(a.Force("free"));
    ASSERT_TRUE(b->Force("free"));
  };
  const auto sameOutcomeAsS021 = [&](int i, const SpinOutcome& x) {
    const SpinOutcome y = b->Spin(rb, s021->defaultBet);
    [&] {
      ASSERT_EQ(x.stake, 25u * s017::kBets[0]);
      // Both pay whole multiples of the bet per line, so the same outcome is the same ratio.
      ASSERT_EQ(x.won * y.stake, y.won * x.stake) << "spin " << i;
      ASSERT_EQ(x.features, y.features) << "spin " << i;
    }();
    return true;
  };
  maths_test::MathsRun run;
  ASSERT_NO_FATAL_FAILURE(
      run = maths_test::Play(*s017, {.spins = 200'000,
                                     .seed = 31,
                                     .features = {VideoReelMachine::kFreeGames, VideoReelMachine::kBoxBonus},
                                     .before = forceFreeNowAndThen,
                                     .check = sameOutcomeAsS021}));
  EXPECT_GT(run.Count(VideoReelMachine::kFreeGames), 0);
  EXPECT_GT(run.Count(VideoReelMachine::kBoxBonus), 0);
}

}  // namespace
