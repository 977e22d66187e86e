// S016's maths entry over a fixed seed: the return in its band, both features once in 100 to 400
// base spins, and the box bonus's mean pay within the run's 99 % interval of its exact mean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/machine/MachineMaths.h"
#include "S016.h"
#include "VideoReelMachine.h"
#include "plat/random.h"
#include "VideoScene.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

class S016MathsTest : public video_test::VideoScene<&RegisterS016> {};

TEST_F(S016MathsTest, ReturnAndFeatureFiguresHoldOverAMillionSpins) {
  SLOT_STATISTICS_TEST();
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s016::kNumber);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->betCount, 31);
  ASSERT_TRUE(entry->prepare());
  constexpr int kSpins = 1'000'000;
  const auto oneFeatureABoxPaying4To101 = [](int i, const SpinOutcome& o) {
    const bool freeGames = o.features.contains(VideoReelMachine::kFreeGames);
    const bool boxBonus = o.features.contains(VideoReelMachine::kBoxBonus);
    EXPECT_FALSE(freeGames && boxBonus) << "spin " << i;
    if (boxBonus) {
      const auto it = o.wonBy.find(VideoReelMachine::kBoxBonus);
      const double x = it == o.wonBy.end() ? 0 : static_cast<double>(it->second) / static_cast<double>(o.stake);
      EXPECT_GE(x, 4.0);
      EXPECT_LE(x, 101.0);
    }
    return true;
  };
  // Entered afresh every block, as the maths report enters the machine.
  const maths_test::MathsRun run =
      maths_test::Play(*entry, {.spins = kSpins,
                                .seed = 16,
                                .entering = maths_test::Entering::EveryBlock,
                                .features = {VideoReelMachine::kFreeGames, VideoReelMachine::kBoxBonus},
                                .check = oneFeatureABoxPaying4To101});
  const double rtp = run.Rtp();
  const int free = run.Count(VideoReelMachine::kFreeGames);
  const int box = run.Count(VideoReelMachine::kBoxBonus);
  EXPECT_GT(rtp, 0.92);
  EXPECT_LT(rtp, 0.97);
  for (int n : {free, box}) {
    EXPECT_GT(n, kSpins / 400);
    EXPECT_LT(n, kSpins / 100);
  }
  ASSERT_GT(box, 100);
  const double mean = run.Feature(VideoReelMachine::kBoxBonus).Mean();
  const double sd = run.Feature(VideoReelMachine::kBoxBonus).Sd();
  EXPECT_NEAR(mean, 38.621, 2.576 * sd / std::sqrt(double(box)));
  std::printf("S016: RTP %.3f %%, free games 1 in %.1f, box bonus 1 in %.1f paying %.3f TB\n", 100 * rtp,
              kSpins / double(free), kSpins / double(box), mean);
}

}  // namespace

namespace {

// A spin replayed from the journal: a fresh state given the text the machine carried into it
// plays it as the state that went on playing, with the strips as they stood, shuffled free strips
// included; text that is not two tables is refused.
TEST_F(S016MathsTest, ASpinReplayedFromItsCarriedStateSeesTheSameStrips) {
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s016::kNumber);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->prepare());
  std::unique_ptr<MachineMaths> played = entry->create();
  EXPECT_EQ(played->SavedState(), "") << "a machine just entered carries nothing yet";
  plat::Mt19937Source random(5);
  for (int i = 0; i < 50; ++i) played->Spin(random, 0);
  const std::string carried = played->SavedState();
  ASSERT_EQ(carried.size(), 2u * 5 * s016::kStripLength);
  for (int k = 0; k < 200; ++k) {
    std::unique_ptr<MachineMaths> replayed = entry->create();
    ASSERT_TRUE(replayed->RestoreState(played->SavedState()));
    plat::Mt19937Source a(100 + k);
    plat::Mt19937Source b(100 + k);
    ASSERT_TRUE(played->Force(k % 3 == 0 ? "free" : ""));
    ASSERT_TRUE(replayed->Force(k % 3 == 0 ? "free" : ""));
    EXPECT_EQ(played->Spin(a, 0), replayed->Spin(b, 0)) << "spin " << k;
    EXPECT_EQ(played->SavedState(), replayed->SavedState());
  }
  std::unique_ptr<MachineMaths> fresh = entry->create();
  EXPECT_FALSE(fresh->RestoreState(carried.substr(1)));
  EXPECT_FALSE(fresh->RestoreState(std::string(carried.size(), 'x')));
}

}  // namespace
