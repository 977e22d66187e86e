// S022's maths entry over a fixed seed: the return in its band and the hold game once in 150 to
// 400 base spins; and the hold game played directly, its mean total and full-grid rate inside the
// 99 % interval of 200,000 games around their exact values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/machine/MachineMaths.h"
#include "S022.h"
#include "VideoReelMachine.h"
#include "plat/random.h"
#include "VideoScene.h"
#include "support/MathsRun.h"
#include "support/TestBudget.h"

namespace {

class S022MathsTest : public video_test::VideoScene<&RegisterS022> {};

TEST_F(S022MathsTest, ReturnAndHoldGameFrequencyHoldOverAHundredThousandSpins) {
  SLOT_STATISTICS_TEST();
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(s022::kNumber);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->betCount, 23);
  ASSERT_TRUE(entry->prepare());
  constexpr int kSpins = 100'000;
  const auto stakesTheTotalBet = [](int, const SpinOutcome& o) {
    EXPECT_EQ(o.stake, 1'000u);
    return o.stake == 1'000u;
  };
  // Entered afresh every block, as the maths report enters the machine.
  const maths_test::MathsRun run = maths_test::Play(*entry, {.spins = kSpins,
                                                             .seed = 22,
                                                             .entering = maths_test::Entering::EveryBlock,
                                                             .features = {VideoReelMachine::kFreeGames},
                                                             .check = stakesTheTotalBet});
  ASSERT_EQ(run.spins, kSpins);
  const double rtp = run.MeanReturn();
  const double se = run.StandardError();
  const int holds = run.Count(VideoReelMachine::kFreeGames);
  // The band, widened by this run's 99 % interval.
  EXPECT_GT(rtp, 0.92 - 2.576 * se);
  EXPECT_LT(rtp, 0.97 + 2.576 * se);
  EXPECT_GT(holds, kSpins / 400);
  EXPECT_LT(holds, kSpins / 150);
  std::printf("S022: RTP %.3f %% +- %.3f, hold game 1 in %.1f\n", 100 * rtp, 100 * 1.96 * se, kSpins / double(holds));
}

TEST(S022HoldMaths, MeanTotalAndFullGridRateMatchTheirExactValues) {
  constexpr int kGames = 200'000;
  constexpr uint64_t kTotalBet = 1'000;
  plat::Mt19937Source random(2022);
  double sum = 0;
  double squares = 0;
  int full = 0;
  for (int g = 0; g < kGames; ++g) {
    const s022::HoldOutcome o = s022::PlayHoldGame(random, kTotalBet);
    const double x = static_cast<double>(o.total) / kTotalBet;
    sum += x;
    squares += x * x;
    full += o.fullGrid ? 1 : 0;
  }
  const double mean = sum / kGames;
  const double sd = std::sqrt(std::max(0.0, squares / kGames - mean * mean));
  EXPECT_NEAR(mean, 75.397, 2.576 * sd / std::sqrt(double(kGames)));
  const double p = 0.869714;
  EXPECT_NEAR(full / double(kGames), p, 2.576 * std::sqrt(p * (1 - p) / kGames));
  std::printf("S022 hold: mean %.3f TB (sd %.2f), full grid %.3f %%\n", mean, sd, 100.0 * full / kGames);
}

}  // namespace
